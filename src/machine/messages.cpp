// The message catalogue's table and the formatting of a kept message in either language.
#include "machine/messages.hpp"

#include <iterator>

namespace ks700 {

namespace {

// ORDER CATALOGUE
constexpr MessageEntry kCatalogue[] = {
    {msg::kNone, u"", u""},
    // The error report that follows a message in the ErrorDetail.
    {msg::kReportHeading, u"\r\n\r\n▼解析ポインタ情報\r\n",
     u"\r\n\r\n▼Analysis pointer information\r\n"},
    {msg::kReportPage, u"・ページ管理番号:%d\r\n", u"• Page index:%d\r\n"},
    {msg::kReportLine, u"・ライン管理番号:%d\r\n", u"• Line index:%d\r\n"},
    {msg::kReportLabel, u"・実行行番号(LABEL):\"%s\"\r\n\r\n",
     u"• Line number being run (LABEL):\"%s\"\r\n\r\n"},
    {msg::kReportSourceHeading, u"▼現在のソース解析位置\r\n------------------------\r\n■",
     u"▼Current position of the source analysis\r\n------------------------\r\n■"},
    {msg::kReportSourceEnd, u"≪…以下略≫\r\n------------------------\r\n",
     u"≪… rest omitted≫\r\n------------------------\r\n"},
    // Loading a listing and selecting a page.
    {msg::kNoListing, u"リストがありません", u"There is no listing"},
    {msg::kNoPageNumber, u"ページ番号が指定されていません。:%d LINE",
     u"No page number is given.:%d LINE"},
    {msg::kPageMarkerError, u"ページ指定エラー。:%d LINE", u"Page marker error.:%d LINE"},
    {msg::kDuplicatePage, u"ページ重複エラー。:%d LINE", u"Duplicate page error.:%d LINE"},
    {msg::kTooManyLines, u"行数オーバー(MAX:512):%d LINE", u"Too many lines (MAX:512):%d LINE"},
    {msg::kTooManyLabelDigits, u"行番号桁数オーバー(MAX:7):%d LINE",
     u"Too many line-number digits (MAX:7):%d LINE"},
    {msg::kLineNumberError, u"行番号指定エラー:%d LINE", u"Line number error:%d LINE"},
    {msg::kDuplicateLineNumber, u"行番号重複エラー:%d LINE",
     u"Duplicate line number error:%d LINE"},
    {msg::kPageMarkerSyntax, u"SYNTAX ERROR.:%d LINE", u"SYNTAX ERROR.:%d LINE"},
    {msg::kLineSyntax, u"Syntax error:%d LINE", u"Syntax error:%d LINE"},
    {msg::kFileOpenError, u"File open error !:[%s]", u"File open error !:[%s]"},
    {msg::kHeapAllocError, u"HeapAlloc error !", u"HeapAlloc error !"},
    {msg::kPageNotInUse, u"指定ページは未使用です。[Page:%d]",
     u"The given page is not in use. [Page:%d]"},
    // DATA, READ and RESTORE.
    {msg::kTooManyData, u"DATA が多すぎます。[MAX:%d]", u"Too many DATA items. [MAX:%d]"},
    {msg::kDataInvalidNotation, u"DATA 中に無効な表記を発見しました。",
     u"An invalid notation was found in DATA."},
    {msg::kNoDataLine, u"DATA行が存在しません。", u"There is no DATA line."},
    {msg::kDataTypeMismatch, u"変数とDATAの型が異なります。DATA:\"%s\"",
     u"The variable and the DATA differ in type. DATA:\"%s\""},
    {msg::kReadNeedsArgument, u"READ には引数が必要です。", u"READ needs an argument."},
    {msg::kReadArgumentVariable, u"READ の引数は変数でなければなりません。",
     u"The argument of READ must be a variable."},
    {msg::kNoDataToRead, u"読み込む DATA が存在しません。", u"There is no DATA left to read."},
    {msg::kRestoreStringVariable, u"RESTORE の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of RESTORE."},
    {msg::kRestoreString, u"RESTORE の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of RESTORE."},
    {msg::kRestoreLineNotFound, u"指定行が存在しません。[%d]",
     u"The given line does not exist. [%d]"},
    // Run states, jumps, loops, INPUT, MODE and SET.
    {msg::kNoListingLoaded, u"リストが読み込まれていません…", u"No listing has been loaded…"},
    {msg::kGotoPageNumber, u"GOTO # の引数は数値でなければなりません。",
     u"The argument of GOTO # must be a number."},
    {msg::kGotoPageNumericVariable, u"GOTO # の引数は数値変数でなければなりません。",
     u"The argument of GOTO # must be a numeric variable."},
    {msg::kGotoPageRange, u"GOTO # のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to GOTO # must be in the range (0 to 9). [%d]"},
    {msg::kGotoPageNotInUse, u"GOTO # の指定ページは未使用です。[%d]",
     u"The page given to GOTO # is not in use. [%d]"},
    {msg::kGotoLineNotFound, u"GOTO の指定行が見付かりません。[%d]",
     u"The line given to GOTO cannot be found. [%d]"},
    {msg::kGotoArgument, u"GOTO # の引数は数値、若しくは数値変数でなければなりません。",
     u"The argument of GOTO # must be a number or a numeric variable."},
    {msg::kGosubPageNumber, u"GOSUB # の引数は数値でなければなりません。",
     u"The argument of GOSUB # must be a number."},
    {msg::kGosubPageNumericVariable, u"GOSUB # の引数は数値変数でなければなりません。",
     u"The argument of GOSUB # must be a numeric variable."},
    {msg::kGosubPageRange, u"GOSUB # のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to GOSUB # must be in the range (0 to 9). [%d]"},
    {msg::kGosubPageNotInUse, u"GOSUB # の指定ページは未使用です。[%d]",
     u"The page given to GOSUB # is not in use. [%d]"},
    {msg::kGosubLineNotFound, u"GOSUB の指定行が見付かりません。[%d]",
     u"The line given to GOSUB cannot be found. [%d]"},
    {msg::kGosubArgument, u"GOSUB の引数は数値、若しくは数値変数でなければなりません。",
     u"The argument of GOSUB must be a number or a numeric variable."},
    {msg::kOnPageNumber, u"ON GOTO/GOSUB#の引数は数値でなければなりません。",
     u"The argument of ON GOTO/GOSUB# must be a number."},
    {msg::kOnPageNumericVariable, u"ON GOTO/GOSUB#の引数は数値変数でなければなりません。",
     u"The argument of ON GOTO/GOSUB# must be a numeric variable."},
    {msg::kOnPageRange, u"ON GOTO/GOSUB#のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to ON GOTO/GOSUB# must be in the range (0 to 9). [%d]"},
    {msg::kOnPageNotInUse, u"ON GOTO/GOSUB#の指定ページは未使用です。[%d]",
     u"The page given to ON GOTO/GOSUB# is not in use. [%d]"},
    {msg::kOnLineNotFound, u"ON GOTO/GOSUBの指定行が見付かりません。[%d]",
     u"The line given to ON GOTO/GOSUB cannot be found. [%d]"},
    {msg::kOnArgument, u"ON GOTO/GOSUB の引数は数値か数値変数でなければなりません。",
     u"The argument of ON GOTO/GOSUB must be a number or a numeric variable."},
    {msg::kGosubNestingLimit, u"GOSUB のネスト制限(%d)オーバー。",
     u"GOSUB nesting limit (%d) exceeded."},
    {msg::kRunLineNotFound, u"RUN の指定行が見付かりません。[%d]",
     u"The line given to RUN cannot be found. [%d]"},
    {msg::kRunArgumentNumber, u"RUN の引数は数値でなければなりません。",
     u"The argument of RUN must be a number."},
    {msg::kReturnOutsideNesting, u"ネスト外のRETUNが検出されました。",
     u"A RETURN outside any nesting was found."},
    {msg::kForCounterNumericVariable, u"FOR のカウンターは数値変数でなければなりません。",
     u"The counter of FOR must be a numeric variable."},
    {msg::kForCounterNeedsStart, u"FOR のカウンター変数には初期化が必要です。",
     u"The counter variable of FOR needs an initial value."},
    {msg::kForCounterStringVariable, u"FOR のカウンター変数に文字変数は使用出来ません。",
     u"A string variable cannot be used for the counter variable of FOR."},
    {msg::kForCounterString, u"FOR のカウンター変数に文字列は代入出来ません。",
     u"A string cannot be assigned to the counter variable of FOR."},
    {msg::kToStringVariable, u"TO の終了値に文字変数は指定出来ません。",
     u"A string variable cannot be given as the end value of TO."},
    {msg::kToString, u"TO の終了値に文字列は指定出来ません。",
     u"A string cannot be given as the end value of TO."},
    {msg::kStepStringVariable, u"STEP の値に文字変数は指定出来ません。",
     u"A string variable cannot be given as the value of STEP."},
    {msg::kStepString, u"STEP の値に文字列は指定出来ません。",
     u"A string cannot be given as the value of STEP."},
    {msg::kForNestingLimit, u"FOR のネスト制限(%d)オーバー。", u"FOR nesting limit (%d) exceeded."},
    {msg::kNoForNesting, u"FORネストは存在しません。", u"There is no FOR nesting."},
    {msg::kNextArgumentNumericVariable, u"NEXT の引数は数値変数でなければなりません。",
     u"The argument of NEXT must be a numeric variable."},
    {msg::kNextOutsideNesting, u"ネスト外のNEXTが検出されました。",
     u"A NEXT outside any nesting was found."},
    {msg::kNextAcrossPages, u" NEXT はページを跨いで出来ません。(多分…)",
     u" NEXT cannot reach across pages. (probably…)"},
    {msg::kInputNotNumber, u"入力値は数値でなければなりません。\"%s\"",
     u"The input value must be a number.\"%s\""},
    {msg::kInputNeedsVariable, u"INPUT には変数指定が必要です。", u"INPUT needs a variable."},
    {msg::kModeNeedsArgument, u"MODE には引数が必要です。", u"MODE needs an argument."},
    {msg::kModeArgumentNumber, u"MODE の引数は数値でなければなりません。",
     u"The argument of MODE must be a number."},
    {msg::kModeArgumentRange, u"MODE の引数は(4～8)の範囲でなければなりません。",
     u"The argument of MODE must be in the range (4 to 8)."},
    {msg::kSetDigitsNumber, u"SET の桁数指定は数値でなければなりません。",
     u"The digit count of SET must be a number."},
    {msg::kFixedPointDigitsRange, u"固定小数点の有効桁数は(0-18)です",
     u"The significant digits of fixed point are (0-18)"},
    // The evaluator, the scanner, number formatting and PRINT.
    {msg::kUnexpectedSemicolon, u"例外アイテム出現:';'", u"Unexpected item: ';'"},
    {msg::kNoRightSide, u"右辺が存在しません。", u"There is no right-hand side."},
    {msg::kSidesDifferInType, u"左辺と右辺の属性が異なります。",
     u"The left-hand and right-hand sides differ in type."},
    {msg::kAssignToNumber, u"数値に何かを代入することは出来ません。",
     u"Nothing can be assigned to a number."},
    {msg::kAssignToString, u"文字列に何かを代入することは出来ません。",
     u"Nothing can be assigned to a string."},
    {msg::kStringVariableToNumericVariable, u"数値変数に文字変数を代入する事は出来ません。",
     u"A string variable cannot be assigned to a numeric variable."},
    {msg::kStringToNumericVariable, u"数値変数に文字列を代入する事は出来ません。",
     u"A string cannot be assigned to a numeric variable."},
    {msg::kNumberToStringVariable, u"文字変数に数値を代入する事は出来ません。",
     u"A number cannot be assigned to a string variable."},
    {msg::kNumericVariableToStringVariable, u"文字変数に数値変数を代入する事は出来ません。",
     u"A numeric variable cannot be assigned to a string variable."},
    {msg::kNoLeftSide, u"左辺が存在しません。", u"There is no left-hand side."},
    {msg::kUnexpectedToken, u"例外アイテム出現:%04x (TOKEN_ID)", u"Unexpected item: %04x"},
    {msg::kDigitsOverflow, u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) ",
     u"Too many digits (range: 1*10^-99<=|x|<1*10^100) "},
    {msg::kUnexpectedHash, u"例外アイテム出現:'#'", u"Unexpected item: '#'"},
    {msg::kUnexpectedThen, u"例外アイテム出現:'THEN'", u"Unexpected item: 'THEN'"},
    {msg::kStringSubtraction, u"文字列の引算は出来ません。", u"Strings cannot be subtracted."},
    {msg::kStringMultiplication, u"文字列の乗除算は出来ません。",
     u"Strings cannot be multiplied or divided."},
    {msg::kDivisionByZero, u"0 で除算が行われました。", u"A division by 0 was made."},
    {msg::kStringVariableAsNumber, u"文字列型変数は数値表示できません。",
     u"A string-type variable cannot be shown as a number."},
    {msg::kStrNeedsParenthesis, u"STR$ には '(' が必要です。", u"STR$ needs '('."},
    {msg::kStrStringVariableArgument, u"STR$( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of STR$( )."},
    {msg::kStrStringArgument, u"STR$( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of STR$( )."},
    {msg::kPrintUnexpectedToken, u"PRINT 引数内に例外アイテム出現：%04x (TOKEN_ID)",
     u"Unexpected item in the PRINT arguments: %04x"},
    {msg::kPrintArgumentError, u"PRINT 引数エラー", u"PRINT argument error"},
    {msg::kUnexpectedWord, u"例外アイテム出現:\"%s\"", u"Unexpected item: \"%s\""},
    {msg::kTwoDecimalPoints, u"小数点が2つ以上検出されました。",
     u"Two or more decimal points were found."},
    {msg::kTooManyDigits, u"数値の桁数が多すぎます。", u"The number has too many digits."},
    {msg::kArrayOutOfRange, u"%s は配列の範囲外です。", u"%s is outside the array's range."},
    {msg::kArrayOverLimit, u"%s は配列上限(%d)をオーバーしています。",
     u"%s is over the array's upper limit (%d)."},
    {msg::kStringReadError, u"文字列取得中にエラーが発生しました。",
     u"An error occurred while reading a string."},
    // The numeric functions.
    {msg::kSinNeedsArgument, u"SIN には引数が必要です。", u"SIN needs an argument."},
    {msg::kSinStringArgument, u"SIN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of SIN."},
    {msg::kSinRangeDeg, u"SIN の入力範囲は(|x|<1440)degです。[%g]",
     u"The input range of SIN is (|x|<1440)deg. [%g]"},
    {msg::kSinRangeRad, u"SIN の入力範囲は(|x|<8pi)radです。[%g]",
     u"The input range of SIN is (|x|<8pi)rad. [%g]"},
    {msg::kSinRangeGra, u"SIN の入力範囲は(|x|<1600)graです。[%g]",
     u"The input range of SIN is (|x|<1600)gra. [%g]"},
    {msg::kCosNeedsArgument, u"COS には引数が必要です。", u"COS needs an argument."},
    {msg::kCosStringArgument, u"COS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of COS."},
    {msg::kCosRangeDeg, u"COS の入力範囲は(|x|<1440)degです。[%g]",
     u"The input range of COS is (|x|<1440)deg. [%g]"},
    {msg::kCosRangeRad, u"COS の入力範囲は(|x|<8pi)radです。[%g]",
     u"The input range of COS is (|x|<8pi)rad. [%g]"},
    {msg::kCosRangeGra, u"COS の入力範囲は(|x|<1600)graです。[%g]",
     u"The input range of COS is (|x|<1600)gra. [%g]"},
    {msg::kTanNeedsArgument, u"TAN には引数が必要です。", u"TAN needs an argument."},
    {msg::kTanStringArgument, u"TAN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of TAN."},
    {msg::kTanRangeDeg, u"TAN の入力範囲は(|x|<1440)degです。[%g]",
     u"The input range of TAN is (|x|<1440)deg. [%g]"},
    {msg::kTanRangeRad, u"TAN の入力範囲は(|x|<8pi)radです。[%g]",
     u"The input range of TAN is (|x|<8pi)rad. [%g]"},
    {msg::kTanRangeGra, u"TAN の入力範囲は(|x|<1600)graです。[%g]",
     u"The input range of TAN is (|x|<1600)gra. [%g]"},
    {msg::kAsnNeedsArgument, u"ASN には引数が必要です。", u"ASN needs an argument."},
    {msg::kAsnStringArgument, u"ASN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of ASN."},
    {msg::kAsnRange, u"ASN の入力範囲は(|x|<=1)です。[%g]",
     u"The input range of ASN is (|x|<=1). [%g]"},
    {msg::kAcsNeedsArgument, u"ACS には引数が必要です。", u"ACS needs an argument."},
    {msg::kAcsStringArgument, u"ACS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of ACS."},
    {msg::kAcsRange, u"ACS の入力範囲は(|x|<=1)です。[%g]",
     u"The input range of ACS is (|x|<=1). [%g]"},
    {msg::kAtnNeedsArgument, u"ATN には引数が必要です。", u"ATN needs an argument."},
    {msg::kAtnStringArgument, u"ATN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of ATN."},
    {msg::kHypSinNeedsArgument, u"HYPSIN には引数が必要です。", u"HYPSIN needs an argument."},
    {msg::kHypSinStringArgument, u"HYPSIN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPSIN."},
    {msg::kHypSinRange, u"HYPSIN の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of HYPSIN is (|x|<=230.2585092). [%g]"},
    {msg::kHypCosNeedsArgument, u"HYPCOS には引数が必要です。", u"HYPCOS needs an argument."},
    {msg::kHypCosStringArgument, u"HYPCOS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPCOS."},
    {msg::kHypCosRange, u"HYPCOS の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of HYPCOS is (|x|<=230.2585092). [%g]"},
    {msg::kHypTanNeedsArgument, u"HYPTAN には引数が必要です。", u"HYPTAN needs an argument."},
    {msg::kHypTanStringArgument, u"HYPTAN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPTAN."},
    {msg::kHypAsnNeedsArgument, u"HYPASN には引数が必要です。", u"HYPASN needs an argument."},
    {msg::kHypAsnStringArgument, u"HYPASN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPASN."},
    {msg::kHypAsnRange, u"HYPASN の入力範囲は(|x|<=5*10^99)です。[%g]",
     u"The input range of HYPASN is (|x|<=5*10^99). [%g]"},
    {msg::kHypAcsNeedsArgument, u"HYPACS には引数が必要です。", u"HYPACS needs an argument."},
    {msg::kHypAcsStringArgument, u"HYPACS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPACS."},
    {msg::kHypAcsRange, u"HYPACS の入力範囲は(1<=x<=5*10^99)です。[%g]",
     u"The input range of HYPACS is (1<=x<=5*10^99). [%g]"},
    {msg::kHypAtnNeedsArgument, u"HYPATN には引数が必要です。", u"HYPATN needs an argument."},
    {msg::kHypAtnStringArgument, u"HYPATN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPATN."},
    {msg::kHypAtnRange, u"HYPATN の入力範囲は(|x|<=1)です。[%g]",
     u"The input range of HYPATN is (|x|<=1). [%g]"},
    {msg::kSqrtNeedsArgument, u"SQRT には引数が必要です。", u"SQRT needs an argument."},
    {msg::kSqrtStringArgument, u"SQRT の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of SQRT."},
    {msg::kSqrtRange, u"SQRT の入力範囲は(x>=0)です。[%g]",
     u"The input range of SQRT is (x>=0). [%g]"},
    {msg::kExpNeedsArgument, u"EXP には引数が必要です。", u"EXP needs an argument."},
    {msg::kExpStringArgument, u"EXP の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of EXP."},
    {msg::kExpRange, u"EXP の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of EXP is (|x|<=230.2585092). [%g]"},
    {msg::kLnNeedsArgument, u"LN には引数が必要です。", u"LN needs an argument."},
    {msg::kLnStringArgument, u"LN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of LN."},
    {msg::kLnRange, u"LN の入力範囲は(x>0)です。[%g]", u"The input range of LN is (x>0). [%g]"},
    {msg::kLogNeedsArgument, u"LOG には引数が必要です。", u"LOG needs an argument."},
    {msg::kLogStringArgument, u"LOG の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of LOG."},
    {msg::kLogRange, u"LOG の入力範囲は(x>0)です。[%g]", u"The input range of LOG is (x>0). [%g]"},
    {msg::kIntNeedsArgument, u"INT には引数が必要です。", u"INT needs an argument."},
    {msg::kIntStringArgument, u"INT の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of INT."},
    {msg::kFracNeedsArgument, u"FRAC には引数が必要です。", u"FRAC needs an argument."},
    {msg::kFracStringArgument, u"FRAC の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of FRAC."},
    {msg::kAbsNeedsArgument, u"ABS には引数が必要です。", u"ABS needs an argument."},
    {msg::kAbsStringArgument, u"ABS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of ABS."},
    {msg::kSgnNeedsArgument, u"SGN には引数が必要です。", u"SGN needs an argument."},
    {msg::kSgnStringArgument, u"SGN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of SGN."},
    // RND, REC, POL, NPR, NCR, FACT, the coordinates and GLOAD.
    {msg::kRndNeedsParenthesis, u"RND には '(' が必要です。", u"RND needs '('."},
    {msg::kRndNumericVariableArgument, u"RND( )の引数は数値変数でなければなりません。",
     u"The argument of RND( ) must be a numeric variable."},
    {msg::kRndNumberArgument, u"RND( )の引数は数値でなければなりません。",
     u"The argument of RND( ) must be a number."},
    {msg::kRndTooFewArguments, u"RND( )の引数が足りません。", u"RND( ) has too few arguments."},
    {msg::kRecNeedsParenthesis, u"REC には '(' が必要です。", u"REC needs '('."},
    {msg::kRecNumericVariableArgument, u"REC( )の引数は数値変数でなければなりません。",
     u"The argument of REC( ) must be a numeric variable."},
    {msg::kRecNumberArgument, u"REC( )の引数は数値でなければなりません。",
     u"The argument of REC( ) must be a number."},
    {msg::kRecTooFewArguments, u"REC( )の引数が足りません。", u"REC( ) has too few arguments."},
    {msg::kPolNeedsParenthesis, u"POL には '(' が必要です。", u"POL needs '('."},
    {msg::kPolNumericVariableArgument, u"POL( )の引数は数値変数でなければなりません。",
     u"The argument of POL( ) must be a numeric variable."},
    {msg::kPolNumberArgument, u"POL( )の引数は数値でなければなりません。",
     u"The argument of POL( ) must be a number."},
    {msg::kPolTooFewArguments, u"POL( )の引数が足りません。", u"POL( ) has too few arguments."},
    {msg::kNprNeedsParenthesis, u"NPR には '(' が必要です。", u"NPR needs '('."},
    {msg::kNprNumericVariableArgument, u"NPR( )の引数は数値変数でなければなりません。",
     u"The argument of NPR( ) must be a numeric variable."},
    {msg::kNprNumberArgument, u"NPR( )の引数は数値でなければなりません。",
     u"The argument of NPR( ) must be a number."},
    {msg::kNprTooFewArguments, u"NPR( )の引数が足りません。", u"NPR( ) has too few arguments."},
    {msg::kNprArgumentRange, u"NPR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。",
     u"The arguments of NPR(A,B) must be (A>0),(B>0),(A>=B)."},
    {msg::kNcrNeedsParenthesis, u"NCR には '(' が必要です。", u"NCR needs '('."},
    {msg::kNcrNumericVariableArgument, u"NCR( )の引数は数値変数でなければなりません。",
     u"The argument of NCR( ) must be a numeric variable."},
    {msg::kNcrNumberArgument, u"NCR( )の引数は数値でなければなりません。",
     u"The argument of NCR( ) must be a number."},
    {msg::kNcrTooFewArguments, u"NCR( )の引数が足りません。", u"NCR( ) has too few arguments."},
    {msg::kNcrArgumentRange, u"NCR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。",
     u"The arguments of NCR(A,B) must be (A>0),(B>0),(A>=B)."},
    {msg::kRndNotClosed, u"RND が ')' で閉じられていません。", u"RND is not closed with ')'."},
    {msg::kFactNeedsArgument, u"FACT には引数が必要です。", u"FACT needs an argument."},
    {msg::kFactStringArgument, u"FACT の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of FACT."},
    {msg::kEoxNeedsArgument, u"EOX には引数が必要です。", u"EOX needs an argument."},
    {msg::kEoxStringArgument, u"EOX の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of EOX."},
    {msg::kEoyNeedsArgument, u"EOYには引数が必要です。", u"EOY needs an argument."},
    {msg::kEoyStringArgument, u"EOY の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of EOY."},
    {msg::kCurNeedsArgument, u"CUR には引数が必要です。", u"CUR needs an argument."},
    {msg::kCurStringArgument, u"CUR の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of CUR."},
    {msg::kGloadStringVariableArgument, u"GLOADの引数は文字列変数でなければなりません。",
     u"The argument of GLOAD must be a string variable."},
    {msg::kGloadStringArgument, u"GLOADの引数は文字列でなければなりません。",
     u"The argument of GLOAD must be a string."},
    // Sound.
    {msg::kBeepsNeedsArguments,
     u"BEEPS にはオクターブ(1-8),音階(-1,0-11),長さ[ms]の指定が必要です。",
     u"BEEPS needs an octave (1-8), a note (-1,0-11) and a length [ms]."},
    {msg::kBeepArgumentRange, u"BEEP の引数は(0～1)の範囲でなければなりません。",
     u"The argument of BEEP must be in the range (0 to 1)."},
    {msg::kOctaveRange, u"オクターブは(1～8)の範囲でなければなりません。",
     u"The octave must be in the range (1 to 8)."},
    {msg::kNoteRange, u"音階は(-1,0～11)の範囲でなければなりません。",
     u"The note must be in the range (-1, 0 to 11)."},
    // The string and conversion functions.
    {msg::kMidStartOutside,
     u"MID(S,E) の 取得開始位置S "
     u"が文字列$からはみ出しています。\r\nSは(文字列の長さ+1)以下でなければなりません。\r\nS=[%d],"
     u"文字列 $ の長さ [%d]",
     u"The start position S of MID(S,E) lies outside the string $.\r\nS must be at most (the "
     u"length of the string + 1).\r\nS=[%d], length of the string $ [%d]"},
    {msg::kMidEndOutside,
     u"MID(S,E) の 終了位置S が文字列$からはみ出しています。\r\nS+E=[%d],文字列 $ の長さ [%d]",
     u"The end position S of MID(S,E) lies outside the string $.\r\nS+E=[%d], length of the string "
     u"$ [%d]"},
    {msg::kMidNoArgument, u"MID( )に引数がありません。", u"MID( ) has no argument."},
    {msg::kMidNumericVariableArgument, u"MID( )の引数は数値変数でなければなりません。",
     u"The argument of MID( ) must be a numeric variable."},
    {msg::kMidNumberArgument, u"MID( )の引数は数値でなければなりません。",
     u"The argument of MID( ) must be a number."},
    {msg::kDegNoArgument, u"DEG( )に引数がありません。", u"DEG( ) has no argument."},
    {msg::kDegStringVariableArgument, u"DEG( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of DEG( )."},
    {msg::kDegStringArgument, u"DEG( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of DEG( )."},
    {msg::kDmsNoArgument, u"DMS$( )に引数がありません。", u"DMS$( ) has no argument."},
    {msg::kDmsStringVariableArgument, u"DMS$( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of DMS$( )."},
    {msg::kDmsStringArgument, u"DMS$( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of DMS$( )."},
    {msg::kHexNumericVariableArgument, u"HEX( )の引数は数値変数でなければなりません。",
     u"The argument of HEX( ) must be a numeric variable."},
    {msg::kHexNumberArgument, u"HEX( )の引数は数値でなければなりません。",
     u"The argument of HEX( ) must be a number."},
    {msg::kCsrNeedsArgument, u"CSR には引数が必要です。", u"CSR needs an argument."},
    {msg::kCsrStringArgument, u"CSR の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of CSR."},
    {msg::kCsrNegative, u"CSR の引数にマイナス値は指定できません。[%d]",
     u"A negative value cannot be given as the argument of CSR. [%d]"},
    {msg::kCsrRange, u"CSR の引数は(0～11)の範囲でなければなりません。[%d]",
     u"The argument of CSR must be in the range (0 to 11). [%d]"},
    {msg::kLenNeedsParenthesis, u"LEN には '(' が必要です。", u"LEN needs '('."},
    {msg::kLenNumericVariableArgument, u"LEN( )の引数は数値変数は使用できません。",
     u"A numeric variable cannot be used as the argument of LEN( )."},
    {msg::kLenNumberArgument, u"LEN( )の引数に数値は使用できません。",
     u"A number cannot be used as the argument of LEN( )."},
    {msg::kLenNotClosed, u"LEN が ')' で閉じられていません。", u"LEN is not closed with ')'."},
    {msg::kValNeedsParenthesis, u"VALには '(' が必要です。", u"VAL needs '('."},
    {msg::kValStringVariableArgument, u"VAL( )の引数は文字列変数でなければなりません。",
     u"The argument of VAL( ) must be a string variable."},
    {msg::kValNumericStringArgument, u"VAL( )の引数は数値文字列でなければなりません。",
     u"The argument of VAL( ) must be a numeric string."},
    {msg::kValNotNumericString, u"VAL( )の引数は数値文字列でなければなりません。\"%s\"",
     u"The argument of VAL( ) must be a numeric string.\"%s\""},
    {msg::kValNotClosed, u"VAL が ')' で閉じられていません。", u"VAL is not closed with ')'."},
    {msg::kMidNeedsParenthesis, u"MID には '(' が必要です。", u"MID needs '('."},
    {msg::kMidStartBelowOne, u"MID(S,E) の 取得開始位置S は1以上でなければなりません。S=[%d]",
     u"The start position S of MID(S,E) must be 1 or more. S=[%d]"},
    {msg::kMidNotClosed, u"MID が ')' で閉じられていません。", u"MID is not closed with ')'."},
    {msg::kDegNeedsParenthesis, u"DEG には '(' が必要です。", u"DEG needs '('."},
    {msg::kSexagesimalRange, u"引数が60進数の範囲を越えています。",
     u"The argument is beyond the range of sexagesimal numbers."},
    {msg::kDmsNeedsParenthesis, u"DMS$ には '(' が必要です。", u"DMS$ needs '('."},
    {msg::kHexNeedsParenthesis, u"HEX には '(' が必要です。", u"HEX needs '('."},
    // Screen capture and character sheets.
    {msg::kCaptureNamesTaken,
     u"Screen Capture に失敗しました。\n同名連番のファイルが256個以上あります。",
     u"Screen Capture failed.\nThere are 256 or more numbered files of the same name."},
    {msg::kSheetFileNotFound, u"File not found. \"%s\"", u"File not found. \"%s\""},
    {msg::kSheetNotBmp, u"Invalid File :not BMP \"%s\"", u"Invalid File :not BMP \"%s\""},
    {msg::kSheetNot256Colours, u"Invalid File :not 256Color \"%s\"",
     u"Invalid File :not 256Color \"%s\""},
    {msg::kSheetNot512x480, u"Invalid File :nor 512x480 \"%s\"",
     u"Invalid File :nor 512x480 \"%s\""},
    // The settings file and the settings dialog.
    {msg::kIniWriteError, u"INIファイル出力エラー", u"INI file output error"},
    {msg::kSettingsPageUnsuitable, u"指定ページ番号が不適当なので標準値(page 0)を選択します。",
     u"The given page number is unsuitable, so the standard value (page 0) is selected."},
    {msg::kSettingsIntervalUnsupported,
     u"タイマー値がシステムサポート外なので標準値(30ms)を使用します。",
     u"The timer value is outside what the system supports, so the standard value (30ms) is used."},
    {msg::kDialogIntervalUnsupported,
     u"タイマー値がシステムサポート外なので\r\n標準値(30ms)を使用します。",
     // One sentence in English: the Japanese line break falls mid-sentence there.
     u"The timer value is outside what the system supports, so the standard value (30ms) is "
     u"used."},
    {msg::kSettingsZoomUnsuitable, u"表示倍率が不適当なので標準値(x1)を使用します。",
     u"The zoom is unsuitable, so the standard value (x1) is used."},
    {msg::kSettingsExponentUnsuitable, u"有効桁数指定が不適当なので指定解除します。",
     u"The significant-digit setting is unsuitable, so it is cleared."},
    {msg::kDecimalsUnsuitable, u"小数桁指定が不適当なので指定解除します。",
     u"The decimal-place setting is unsuitable, so it is cleared."},
    {msg::kSettingsFixedPointUnsuitable, u"固定小数点が不適当なので標準設定(9)に変更します。",
     u"The fixed point is unsuitable, so it is changed to the standard setting (9)."},
    {msg::kDialogExponentUnsuitable, u"有効桁が不適当なので指定解除します。",
     u"The significant digits are unsuitable, so the setting is cleared."},
    {msg::kDialogFixedPointUnsuitable, u"固定小数点が不適当なので標準設定(9)にします。",
     u"The fixed point is unsuitable, so it is set to the standard setting (9)."},
    {msg::kDialogVolumeUnsuitable, u"BEEPボリュームが不適当なので標準設定(10)にします。",
     u"The BEEP volume is unsuitable, so it is set to the standard setting (10)."},
    // The desktop window.
    {msg::kTimerFailed, u"タイマーイベント作成に失敗しました。再起動して下さい。",
     u"The timer event could not be created. Please restart."},
    {msg::kNoEditorSet, u"エディターが設定されていません…", u"No editor has been set…"},
    {msg::kNoListingFileSet, u"リストファイルが設定されていません…",
     u"No listing file has been set…"},
    {msg::kEditorNotStarted, u"エディターが起動できません…", u"The editor cannot be started…"},
};
// Entry uses a message id directly as an index into the table, so the table needs one row for each
// id below kCount. An id added to msg without a row, or a row added without an id, makes the two
// numbers differ and stops the build here. The count alone would still accept two rows in
// exchanged places, which is what InIdOrder is for.
static_assert(std::size(kCatalogue) == msg::kCount);

// Compares each row's id with the row's own index, so a misplaced row is found while compiling
// instead of showing the wrong text at run time. For example, kReportPage stands at index 2 and
// kReportLine at index 3; if the two rows were exchanged, the loop would read the id 3 at i = 2
// and return false. A repeated id fails as well, because one id cannot equal two different
// indexes.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
    if (kCatalogue[i].id != i) return false;
  // Getting here means that row i carries the id i throughout the table. Together with the row
  // count checked above, the ids run from 0 to kCount - 1 without a gap or a repeat.
  return true;
}
// A new message therefore has to be inserted at the same position in the table as in the list of
// ids, whatever group of related messages it belongs to. The group headings inside the table are
// plain comments and take no index, so they can be moved or reworded freely.
static_assert(InIdOrder(), "the catalogue's rows follow the order of msg::Id");

// Finds the row of an id in one step, without a search, which is correct because the assertions
// above tie each index to its id. Both language lookups go through here, so they treat an unknown
// id alike. The reference points into the constant table and stays valid for the whole run of the
// program.
const MessageEntry& Entry(msg::Id id) {
  // The bound is needed because an id also arrives inside a MessageRecord, where it is a plain
  // field that nothing in RecordMessage checks. An id of kCount or above falls back to the kNone
  // row at index 0 rather than indexing past the end of the table.
  return id < msg::kCount ? kCatalogue[id] : kCatalogue[msg::kNone];
}

// Turns a kept value back into the argument form that FormatMessage takes, the reverse of the
// copying in RecordMessage. The value comes in by reference, so the text handed on is the one
// stored in the record and not one in a local copy that would be gone on return. The record
// therefore has to stay alive while its message is being formatted.
FormatArg Argument(const MessageValue& v) {
  switch (v.kind) {
    // The kind decides which one of the three stored members is passed on. RecordMessage fills the
    // integer and the real member whatever the kind is, so reading a member without looking at the
    // kind could give a number that does not belong to the argument.
    case FormatArg::kInteger: return FormatArg(v.integer);
    case FormatArg::kReal: return FormatArg(v.real);
    case FormatArg::kText: return FormatArg(v.text);
  }
  // Reached when kind holds none of the three values above. The function must return something on
  // that path, and an integer zero needs no storage behind it. A new kind of argument needs a case
  // of its own here, or its values would all be formatted as 0.
  return FormatArg(0);
}

// Walks the format one conversion at a time, so that each value goes through the same
// FormatMessage as the Japanese at the raise site, and a token code can be named.
std::u16string Format(const char16_t* format, const MessageRecord& r, TokenNamer name_token) {
  // As an example, take "%s is over the array's upper limit (%d)." with the kept values "A(300)"
  // and 255. The "%s" takes values[0], the words between are copied unit by unit, and the "%d"
  // takes values[1], which gives "A(300) is over the array's upper limit (255)."
  std::u16string out;
  // Index of the next value not yet used. Values are matched to conversions purely by position, so
  // the Japanese and the English format of one row must contain their conversions in the same
  // order and of the same kinds. The assertions on the table do not check this; whoever edits a
  // translation has to keep to it.
  int next = 0;
  // On each way back to the loop head, f rests on the last unit that was dealt with: a plain
  // character, the second sign of a doubled percent, or the letter that ends a conversion. The
  // increment here then moves to the first unread unit, so the body must not step past the
  // conversion letter itself.
  for (const char16_t* f = format; *f != 0; ++f) {
    // Everything outside a conversion is copied unchanged, including the Japanese characters and
    // the line breaks. Working by single UTF-16 units does no harm, because a character made of
    // two units is copied as two consecutive units and neither of them can equal the percent sign.
    if (f[0] != u'%') {
      out += *f;
      continue;
    }
    // Keeps the position of the percent sign in start and moves f to the unit after it. The step
    // cannot leave the string: the unit just read was not the terminator, so at worst f now stands
    // on the terminator, which is tested for below.
    const char16_t* start = f++;
    // A doubled percent sign stands for one literal sign and uses up no value, so the following
    // conversions keep their places. With one kept value 5, the format "%%%d" would give a percent
    // sign followed by the 5.
    if (*f == u'%') {
      out += u'%';
      continue;
    }
    while (*f == u'0' || (*f >= u'1' && *f <= u'9')) ++f;
    // A format that ends in the middle of a conversion, such as a lone percent sign or "%04",
    // loses that unfinished part. Leaving the loop here is necessary: with f on the terminator,
    // the increment in the loop head would step beyond it and the walk would go on reading outside
    // the string. No value has been taken at this point.
    if (*f == 0) break;
    // Takes the next value and advances, or yields null when the format has more conversions than
    // the record has values. The count is tested first, so the slots of the record that were not
    // filled are not read. Values left over after the last conversion are simply ignored. The step
    // happens before the token test below, so a value replaced by a name still counts as used.
    const MessageValue* value = next < r.count ? &r.values[next++] : nullptr;
    // Hexadecimal is the mark of a token code in this catalogue: the two messages with "%04x"
    // report an unexpected item. With a namer, "Unexpected item: %04x" becomes those words
    // followed by the name, and the width 04 has no effect. A new message that should show an
    // ordinary hexadecimal number in English would also be sent through the namer. All four
    // conditions must hold; otherwise the conversion is formatted as a number below.
    if (*f == u'x' && name_token != nullptr && value != nullptr &&
        value->kind == FormatArg::kInteger) {
      out += name_token(static_cast<std::int32_t>(value->integer));
      // Goes on without the general formatting, which would otherwise add the hexadecimal code
      // after the name. The loop head then steps over the letter x.
      continue;
    }
    // Holds one conversion cut out of the format, since FormatMessage is given a format of its own
    // for each value. The longest one in the catalogue is "%04x", four units and a terminator, so
    // sixteen units leave plenty of room. A much longer run of width digits in a new message would
    // call for a larger array.
    char16_t conversion[16];
    // The length has to be given explicitly because the format continues after the conversion. For
    // "%04x", start is on the percent sign and f on the x, so f - start is 3 and adding 1 includes
    // the letter, making 4. A conversion here is a percent sign, optional digits and one more
    // unit; a flag, a precision point or a length modifier would be taken as that last unit, so
    // formats must do without them.
    CopyText(conversion, std::size(conversion),
             std::u16string_view(start, static_cast<std::size_t>(f + 1 - start)));
    // Sized from the limit that RecordMessage applies to a kept text, so that the longest kept
    // text fits, with 32 units to spare. Raising kMessageTextUnits enlarges this buffer along with
    // it, but a wide field width in a format would not.
    char16_t piece[kMessageTextUnits + 32];
    // The two calls differ in whether an argument is passed. A conversion without a value still
    // goes to FormatMessage, with its argument list left out, so what then appears in the message
    // is settled there and not in this function.
    if (value != nullptr)
      FormatMessage(piece, std::size(piece), conversion, {Argument(*value)});
    else
      FormatMessage(piece, std::size(piece), conversion);
    // The piece goes straight to the result and is not scanned again. A percent sign inside a kept
    // text, for instance in a file name or in a string typed at INPUT, is therefore not mistaken
    // for a further conversion and does not use up a value.
    out += piece;
  }
  // The result is a string of growing length, so a message with long fixed text, such as the
  // explanations for MID(S,E), is not cut by a buffer size. The fixed buffers above limit single
  // conversions, not the message as a whole.
  return out;
}

}  // namespace

// Gives the whole table for reading, including the kNone row at index 0, with each element's index
// equal to its id. The span does not own the rows; they are constants that exist for the whole
// run, so a caller may keep the span or pointers into it.
std::span<const MessageEntry> MessageCatalogue() {
  return kCatalogue;
}

// Returns the format with its conversions still unfilled. Text for display comes from
// FormatJapanese, which puts the kept values in. The pointer leads to a string literal, so the
// caller must neither change nor free it, and an id beyond the catalogue gives the text of the
// kNone row.
const char16_t* JapaneseFormat(msg::Id id) {
  return Entry(id).japanese;
}

// Works like JapaneseFormat on the same row. The English wording may differ freely, for example by
// leaving out the "(TOKEN_ID)" that follows the code in Japanese, as long as the conversions match
// in order and kind.
const char16_t* EnglishFormat(msg::Id id) {
  return Entry(id).english;
}

// Stores the id and the values instead of finished text, so that the same message can be written
// in Japanese or in English afterwards. Texts are copied into the record, which may therefore be
// kept after the caller's strings have gone. The id is stored unchecked; Entry deals with an
// unknown one when the message is formatted.
MessageRecord RecordMessage(msg::Id id, std::initializer_list<FormatArg> args) {
  // The loop below uses count as its starting index without setting it, so it depends on a new
  // MessageRecord starting with a count of zero.
  MessageRecord r;
  r.id = id;
  for (const FormatArg& a : args) {
    // A record has room for kMessageArguments values. Further arguments are dropped without a
    // report, and their conversions then find no value in Format. A message that needs more
    // conversions than that requires a larger limit first.
    if (r.count == kMessageArguments) break;
    // Takes the next free slot and raises the count in one step. After the loop the slots from 0
    // to count - 1 are filled in the order of the arguments, which is the order in which Format
    // hands them out.
    MessageValue& v = r.values[r.count++];
    v.kind = a.kind;
    // Both number members are copied without looking at the kind, which saves a branch. Argument
    // later picks the one that the kind names, so the other has no influence on the message.
    v.integer = a.integer;
    v.real = a.real;
    // The text pointer is used just for a text argument, and a null pointer is replaced by a
    // literal, so CopyText gets a valid source in either case. The limit of kMessageTextUnits
    // applies to each text separately and is the same one from which Format sizes its buffer.
    if (a.kind == FormatArg::kText) CopyText(v.text, kMessageTextUnits, a.text ? a.text : u"");
  }
  return r;
}

// Passes no namer, so a token code stays a hexadecimal number in the Japanese text, matching the
// "(TOKEN_ID)" printed after it there.
std::u16string FormatJapanese(const MessageRecord& r) {
  return Format(JapaneseFormat(r.id), r, nullptr);
}

// The namer affects just the integer values behind an "x" conversion; the others come out the same
// with or without it. With a null namer the code itself is printed in place of the name, so a
// caller that has no token names can still use this function.
std::u16string FormatEnglish(const MessageRecord& r, TokenNamer name_token) {
  return Format(EnglishFormat(r.id), r, name_token);
}

// Both texts are made from one record, so they show the same values, cut at the same limits. They
// are handed to the host together, which leaves the choice of language to the host. No namer is
// given here, so name_token takes its declared default. The two strings are temporaries that last
// until the host's call has returned.
void ShowMessage(Host& host, msg::Id id, std::initializer_list<FormatArg> args) {
  MessageRecord r = RecordMessage(id, args);
  host.ShowMessageWithEnglish(FormatJapanese(r), FormatEnglish(r));
}

}  // namespace ks700
