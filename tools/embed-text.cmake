# Wraps a text file in a C++ raw string literal, so that the core can read the
# sheet art at compile time: cmake -DINPUT=art.txt -DOUTPUT=art.inc -P embed-text.cmake
file(READ "${INPUT}" content)
file(WRITE "${OUTPUT}" "R\"ks700art(${content})ks700art\"\n")
