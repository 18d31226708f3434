"""A headless Chromium for the page tests, driven over the DevTools protocol.

Standard library only: the browser is started with a fresh profile and no network
services, and spoken to through a minimal websocket client (text frames, client
masking, no extensions). A static server on 127.0.0.1 serves the built page.
"""

import base64
import functools
import hashlib
import http.server
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse


class WebSocket:
    """Just enough of RFC 6455 for the DevTools protocol."""

    def __init__(self, url, timeout=30):
        parts = urllib.parse.urlsplit(url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        path = parts.path + (("?" + parts.query) if parts.query else "")
        request = (f"GET {path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
                   "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                   f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("websocket handshake: connection closed")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        if " 101 " not in lines[0]:
            raise ConnectionError("websocket handshake refused: " + lines[0])
        expected = base64.b64encode(hashlib.sha1(
            (key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        accept = [l.split(":", 1)[1].strip() for l in lines[1:]
                  if l.lower().startswith("sec-websocket-accept:")]
        if accept != [expected]:
            raise ConnectionError("websocket handshake: wrong accept key")

    def send(self, text):
        payload = text.encode()
        header = bytes([0x81])
        n = len(payload)
        if n < 126:
            header += bytes([0x80 | n])
        elif n < 1 << 16:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("websocket closed")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            data = self._read(n)
            if mask:
                data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
            opcode = b0 & 0x0F
            if opcode == 8:
                raise ConnectionError("websocket closed by the browser")
            if opcode == 9:  # ping: answer and go on
                continue
            if opcode in (0, 1, 2):
                message += data
                if b0 & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class StaticServer:
    """build/web on 127.0.0.1, on a free port (or the one given), in a thread."""

    def __init__(self, folder, port=0):
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """One headless Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, chromium, timeout=30):
        self.profile = tempfile.mkdtemp(prefix="ks700-chromium-")
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-default-apps", "--disable-extensions",
                "--autoplay-policy=no-user-gesture-required", "--mute-audio",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                "--window-size=1200,900", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.ws = None
        self.next_id = 0
        self.events = []
        try:
            port = self._devtools_port(timeout)
            self.ws = WebSocket(self._page_socket(port, timeout), timeout)
        except Exception:
            self.close()
            raise

    def _devtools_port(self, timeout):
        deadline = time.time() + timeout
        seen = b""
        while time.time() < deadline:
            line = self.process.stderr.readline()
            if not line:
                if self.process.poll() is not None:
                    break
                continue
            seen += line
            m = re.search(rb"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                # Keep reading its output so the browser never blocks on a full pipe.
                threading.Thread(target=self._drain, daemon=True).start()
                return int(m.group(1))
        raise RuntimeError("chromium did not start:\n" + seen.decode(errors="replace"))

    def _drain(self):
        for _ in iter(self.process.stderr.readline, b""):
            pass

    @staticmethod
    def _page_socket(port, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
                s.sendall(f"GET /json/list HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
                data = b""
                while b"\r\n\r\n" not in data:
                    data += s.recv(65536)
                head, body = data.split(b"\r\n\r\n", 1)
                length = re.search(rb"(?i)content-length:\s*(\d+)", head)
                while length and len(body) < int(length.group(1)):
                    body += s.recv(65536)
            pages = [t for t in json.loads(body) if t.get("type") == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.1)
        raise RuntimeError("chromium shows no page")

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20, what=None):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.05)
        raise TimeoutError("timed out waiting for " + (what or expression))

    MODIFIER_KEYS = ((8, "ShiftLeft", 16, "Shift"), (2, "ControlLeft", 17, "Control"),
                     (1, "AltLeft", 18, "Alt"))

    def key(self, code, vk, key_name, modifiers=0, hold=0.05):
        """One key press as a keyboard sends it: the modifier keys down first, the key
        down, a short hold, the key up, the modifiers up (modifiers: 1 ALT, 2 CTRL,
        8 SHIFT)."""
        held = 0
        for bit, mod_code, mod_vk, mod_name in self.MODIFIER_KEYS:
            if modifiers & bit:
                held |= bit
                self._key_event("rawKeyDown", mod_code, mod_vk, mod_name, held)
        self._key_event("rawKeyDown", code, vk, key_name, held)
        time.sleep(hold)
        self._key_event("keyUp", code, vk, key_name, held)
        for bit, mod_code, mod_vk, mod_name in reversed(self.MODIFIER_KEYS):
            if modifiers & bit:
                held &= ~bit
                self._key_event("keyUp", mod_code, mod_vk, mod_name, held)

    def _key_event(self, kind, code, vk, key_name, modifiers):
        self.call("Input.dispatchKeyEvent", type=kind, code=code, key=key_name,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk, modifiers=modifiers)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        if self.ws:
            self.ws.close()
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # The browser's helper processes may still be writing there for a moment.
        for _ in range(10):
            shutil.rmtree(self.profile, ignore_errors=True)
            if not os.path.exists(self.profile):
                break
            time.sleep(0.2)


SKIP = 77  # CTest's code for a test that cannot run here


def run_on_page(web, prefix, test, shots=None, tools=()):
    """Calls test(browser, server, folder) with a fresh browser and the built page served,
    folder a temporary one (screenshots go there unless `shots` names another). Returns 0,
    or SKIP without chromium, one of the command-line `tools` or the built page."""
    chromium = find_chromium()
    missing = ([] if chromium else ["chromium"]) + [t for t in tools if not shutil.which(t)]
    if missing:
        print("skipped: no " + " or ".join(missing))
        return SKIP
    if not os.path.exists(os.path.join(web, "ks700.wasm")):
        print(f"skipped: no page built in {web} (make web)")
        return SKIP
    with tempfile.TemporaryDirectory(prefix=prefix) as folder:
        server = StaticServer(web)
        browser = None
        try:
            browser = Browser(chromium)
            browser.shots = shots or folder
            test(browser, server, folder)
        finally:
            if browser:
                browser.close()
            server.stop()
    return 0
