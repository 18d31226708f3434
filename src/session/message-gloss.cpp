// The gloss table and the matcher that finds its format texts in a shown text.
#include "session/message-gloss.hpp"

#include <array>
#include <cstdio>
#include <vector>

#include "keywords/keywords.hpp"
#include "machine/text.hpp"

namespace ks700 {

namespace {

// Every message text with its English, word for word in meaning. The report's headings
// stand without the line breaks around them, which the matcher passes through.
constexpr GlossEntry kGloss[] = {
    {u"DATA が多すぎます。[MAX:%d]", u"Too many DATA items. [MAX:%d]"},
    {u"DATA 中に無効な表記を発見しました。", u"An invalid notation was found in DATA."},
    {u"DATA行が存在しません。", u"There is no DATA line."},
    {u"変数とDATAの型が異なります。DATA:\"%s\"",
     u"The variable and the DATA differ in type. DATA:\"%s\""},
    {u"READ には引数が必要です。", u"READ needs an argument."},
    {u"READ の引数は変数でなければなりません。", u"The argument of READ must be a variable."},
    {u"読み込む DATA が存在しません。", u"There is no DATA left to read."},
    {u"RESTORE の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of RESTORE."},
    {u"RESTORE の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of RESTORE."},
    {u"指定行が存在しません。[%d]", u"The given line does not exist. [%d]"},
    {u"SIN には引数が必要です。", u"SIN needs an argument."},
    {u"SIN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of SIN."},
    {u"SIN の入力範囲は(|x|<1440)degです。[%g]", u"The input range of SIN is (|x|<1440)deg. [%g]"},
    {u"SIN の入力範囲は(|x|<8pi)radです。[%g]", u"The input range of SIN is (|x|<8pi)rad. [%g]"},
    {u"SIN の入力範囲は(|x|<1600)graです。[%g]", u"The input range of SIN is (|x|<1600)gra. [%g]"},
    {u"COS には引数が必要です。", u"COS needs an argument."},
    {u"COS の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of COS."},
    {u"COS の入力範囲は(|x|<1440)degです。[%g]", u"The input range of COS is (|x|<1440)deg. [%g]"},
    {u"COS の入力範囲は(|x|<8pi)radです。[%g]", u"The input range of COS is (|x|<8pi)rad. [%g]"},
    {u"COS の入力範囲は(|x|<1600)graです。[%g]", u"The input range of COS is (|x|<1600)gra. [%g]"},
    {u"TAN には引数が必要です。", u"TAN needs an argument."},
    {u"TAN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of TAN."},
    {u"TAN の入力範囲は(|x|<1440)degです。[%g]", u"The input range of TAN is (|x|<1440)deg. [%g]"},
    {u"TAN の入力範囲は(|x|<8pi)radです。[%g]", u"The input range of TAN is (|x|<8pi)rad. [%g]"},
    {u"TAN の入力範囲は(|x|<1600)graです。[%g]", u"The input range of TAN is (|x|<1600)gra. [%g]"},
    {u"ASN には引数が必要です。", u"ASN needs an argument."},
    {u"ASN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of ASN."},
    {u"ASN の入力範囲は(|x|<=1)です。[%g]", u"The input range of ASN is (|x|<=1). [%g]"},
    {u"ACS には引数が必要です。", u"ACS needs an argument."},
    {u"ACS の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of ACS."},
    {u"ACS の入力範囲は(|x|<=1)です。[%g]", u"The input range of ACS is (|x|<=1). [%g]"},
    {u"ATN には引数が必要です。", u"ATN needs an argument."},
    {u"ATN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of ATN."},
    {u"HYPSIN には引数が必要です。", u"HYPSIN needs an argument."},
    {u"HYPSIN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPSIN."},
    {u"HYPSIN の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of HYPSIN is (|x|<=230.2585092). [%g]"},
    {u"HYPCOS には引数が必要です。", u"HYPCOS needs an argument."},
    {u"HYPCOS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPCOS."},
    {u"HYPCOS の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of HYPCOS is (|x|<=230.2585092). [%g]"},
    {u"HYPTAN には引数が必要です。", u"HYPTAN needs an argument."},
    {u"HYPTAN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPTAN."},
    {u"HYPASN には引数が必要です。", u"HYPASN needs an argument."},
    {u"HYPASN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPASN."},
    {u"HYPASN の入力範囲は(|x|<=5*10^99)です。[%g]",
     u"The input range of HYPASN is (|x|<=5*10^99). [%g]"},
    {u"HYPACS には引数が必要です。", u"HYPACS needs an argument."},
    {u"HYPACS の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPACS."},
    {u"HYPACS の入力範囲は(1<=x<=5*10^99)です。[%g]",
     u"The input range of HYPACS is (1<=x<=5*10^99). [%g]"},
    {u"HYPATN には引数が必要です。", u"HYPATN needs an argument."},
    {u"HYPATN の引数に文字列は使用出来ません。",
     u"A string cannot be used as the argument of HYPATN."},
    {u"HYPATN の入力範囲は(|x|<=1)です。[%g]", u"The input range of HYPATN is (|x|<=1). [%g]"},
    {u"SQRT には引数が必要です。", u"SQRT needs an argument."},
    {u"SQRT の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of SQRT."},
    {u"SQRT の入力範囲は(x>=0)です。[%g]", u"The input range of SQRT is (x>=0). [%g]"},
    {u"EXP には引数が必要です。", u"EXP needs an argument."},
    {u"EXP の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of EXP."},
    {u"EXP の入力範囲は(|x|<=230.2585092)です。[%g]",
     u"The input range of EXP is (|x|<=230.2585092). [%g]"},
    {u"LN には引数が必要です。", u"LN needs an argument."},
    {u"LN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of LN."},
    {u"LN の入力範囲は(x>0)です。[%g]", u"The input range of LN is (x>0). [%g]"},
    {u"LOG には引数が必要です。", u"LOG needs an argument."},
    {u"LOG の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of LOG."},
    {u"LOG の入力範囲は(x>0)です。[%g]", u"The input range of LOG is (x>0). [%g]"},
    {u"INT には引数が必要です。", u"INT needs an argument."},
    {u"INT の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of INT."},
    {u"FRAC には引数が必要です。", u"FRAC needs an argument."},
    {u"FRAC の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of FRAC."},
    {u"ABS には引数が必要です。", u"ABS needs an argument."},
    {u"ABS の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of ABS."},
    {u"SGN には引数が必要です。", u"SGN needs an argument."},
    {u"SGN の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of SGN."},
    {u"RND には '(' が必要です。", u"RND needs '('."},
    {u"RND( )の引数は数値変数でなければなりません。",
     u"The argument of RND( ) must be a numeric variable."},
    {u"RND( )の引数は数値でなければなりません。", u"The argument of RND( ) must be a number."},
    {u"RND( )の引数が足りません。", u"RND( ) has too few arguments."},
    {u"REC には '(' が必要です。", u"REC needs '('."},
    {u"REC( )の引数は数値変数でなければなりません。",
     u"The argument of REC( ) must be a numeric variable."},
    {u"REC( )の引数は数値でなければなりません。", u"The argument of REC( ) must be a number."},
    {u"REC( )の引数が足りません。", u"REC( ) has too few arguments."},
    {u"POL には '(' が必要です。", u"POL needs '('."},
    {u"POL( )の引数は数値変数でなければなりません。",
     u"The argument of POL( ) must be a numeric variable."},
    {u"POL( )の引数は数値でなければなりません。", u"The argument of POL( ) must be a number."},
    {u"POL( )の引数が足りません。", u"POL( ) has too few arguments."},
    {u"NPR には '(' が必要です。", u"NPR needs '('."},
    {u"NPR( )の引数は数値変数でなければなりません。",
     u"The argument of NPR( ) must be a numeric variable."},
    {u"NPR( )の引数は数値でなければなりません。", u"The argument of NPR( ) must be a number."},
    {u"NPR( )の引数が足りません。", u"NPR( ) has too few arguments."},
    {u"NPR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。",
     u"The arguments of NPR(A,B) must be (A>0),(B>0),(A>=B)."},
    {u"NCR には '(' が必要です。", u"NCR needs '('."},
    {u"NCR( )の引数は数値変数でなければなりません。",
     u"The argument of NCR( ) must be a numeric variable."},
    {u"NCR( )の引数は数値でなければなりません。", u"The argument of NCR( ) must be a number."},
    {u"NCR( )の引数が足りません。", u"NCR( ) has too few arguments."},
    {u"NCR(A,B) の引数は(A>0),(B>0),(A>=B)でなければなりません。",
     u"The arguments of NCR(A,B) must be (A>0),(B>0),(A>=B)."},
    {u"RND が ')' で閉じられていません。", u"RND is not closed with ')'."},
    {u"FACT には引数が必要です。", u"FACT needs an argument."},
    {u"FACT の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of FACT."},
    {u"EOX には引数が必要です。", u"EOX needs an argument."},
    {u"EOX の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of EOX."},
    {u"EOYには引数が必要です。", u"EOY needs an argument."},
    {u"EOY の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of EOY."},
    {u"CUR には引数が必要です。", u"CUR needs an argument."},
    {u"CUR の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of CUR."},
    {u"GLOADの引数は文字列変数でなければなりません。",
     u"The argument of GLOAD must be a string variable."},
    {u"GLOADの引数は文字列でなければなりません。", u"The argument of GLOAD must be a string."},
    {u"BEEPS にはオクターブ(1-8),音階(-1,0-11),長さ[ms]の指定が必要です。",
     u"BEEPS needs an octave (1-8), a note (-1,0-11) and a length [ms]."},
    {u"BEEP の引数は(0～1)の範囲でなければなりません。",
     u"The argument of BEEP must be in the range (0 to 1)."},
    {u"オクターブは(1～8)の範囲でなければなりません。",
     u"The octave must be in the range (1 to 8)."},
    {u"音階は(-1,0～11)の範囲でなければなりません。",
     u"The note must be in the range (-1, 0 to 11)."},
    {u"MID(S,E) の 取得開始位置S "
     u"が文字列$からはみ出しています。\r\nSは(文字列の長さ+1)以下でなければなりません。\r\nS=[%d],"
     u"文字列 $ の長さ [%d]",
     u"The start position S of MID(S,E) lies outside the string $.\r\nS must be at most (the "
     u"length of the string + 1).\r\nS=[%d], length of the string $ [%d]"},
    {u"MID(S,E) の 終了位置S が文字列$からはみ出しています。\r\nS+E=[%d],文字列 $ の長さ [%d]",
     u"The end position S of MID(S,E) lies outside the string $.\r\nS+E=[%d], length of the string "
     u"$ [%d]"},
    {u"MID( )に引数がありません。", u"MID( ) has no argument."},
    {u"MID( )の引数は数値変数でなければなりません。",
     u"The argument of MID( ) must be a numeric variable."},
    {u"MID( )の引数は数値でなければなりません。", u"The argument of MID( ) must be a number."},
    {u"DEG( )に引数がありません。", u"DEG( ) has no argument."},
    {u"DEG( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of DEG( )."},
    {u"DEG( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of DEG( )."},
    {u"DMS$( )に引数がありません。", u"DMS$( ) has no argument."},
    {u"DMS$( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of DMS$( )."},
    {u"DMS$( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of DMS$( )."},
    {u"HEX( )の引数は数値変数でなければなりません。",
     u"The argument of HEX( ) must be a numeric variable."},
    {u"HEX( )の引数は数値でなければなりません。", u"The argument of HEX( ) must be a number."},
    {u"CSR には引数が必要です。", u"CSR needs an argument."},
    {u"CSR の引数に文字列は使用出来ません。", u"A string cannot be used as the argument of CSR."},
    {u"CSR の引数にマイナス値は指定できません。[%d]",
     u"A negative value cannot be given as the argument of CSR. [%d]"},
    {u"CSR の引数は(0～11)の範囲でなければなりません。[%d]",
     u"The argument of CSR must be in the range (0 to 11). [%d]"},
    {u"LEN には '(' が必要です。", u"LEN needs '('."},
    {u"LEN( )の引数は数値変数は使用できません。",
     u"A numeric variable cannot be used as the argument of LEN( )."},
    {u"LEN( )の引数に数値は使用できません。",
     u"A number cannot be used as the argument of LEN( )."},
    {u"LEN が ')' で閉じられていません。", u"LEN is not closed with ')'."},
    {u"VALには '(' が必要です。", u"VAL needs '('."},
    {u"VAL( )の引数は文字列変数でなければなりません。",
     u"The argument of VAL( ) must be a string variable."},
    {u"VAL( )の引数は数値文字列でなければなりません。",
     u"The argument of VAL( ) must be a numeric string."},
    {u"VAL( )の引数は数値文字列でなければなりません。\"%s\"",
     u"The argument of VAL( ) must be a numeric string.\"%s\""},
    {u"VAL が ')' で閉じられていません。", u"VAL is not closed with ')'."},
    {u"MID には '(' が必要です。", u"MID needs '('."},
    {u"MID(S,E) の 取得開始位置S は1以上でなければなりません。S=[%d]",
     u"The start position S of MID(S,E) must be 1 or more. S=[%d]"},
    {u"MID が ')' で閉じられていません。", u"MID is not closed with ')'."},
    {u"DEG には '(' が必要です。", u"DEG needs '('."},
    {u"引数が60進数の範囲を越えています。",
     u"The argument is beyond the range of sexagesimal numbers."},
    {u"DMS$ には '(' が必要です。", u"DMS$ needs '('."},
    {u"HEX には '(' が必要です。", u"HEX needs '('."},
    {u"▼解析ポインタ情報", u"▼Analysis pointer information"},
    {u"・ページ管理番号:%d", u"• Page index:%d"},
    {u"・ライン管理番号:%d", u"• Line index:%d"},
    {u"・実行行番号(LABEL):\"%s\"", u"• Line number being run (LABEL):\"%s\""},
    {u"▼現在のソース解析位置", u"▼Current position of the source analysis"},
    {u"≪…以下略≫", u"≪… rest omitted≫"},
    {u"入力値は数値でなければなりません。\"%s\"", u"The input value must be a number.\"%s\""},
    {u"INPUT には変数指定が必要です。", u"INPUT needs a variable."},
    {u"GOTO # の引数は数値でなければなりません。", u"The argument of GOTO # must be a number."},
    {u"GOTO # の引数は数値変数でなければなりません。",
     u"The argument of GOTO # must be a numeric variable."},
    {u"GOTO # のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to GOTO # must be in the range (0 to 9). [%d]"},
    {u"GOTO # の指定ページは未使用です。[%d]", u"The page given to GOTO # is not in use. [%d]"},
    {u"GOTO の指定行が見付かりません。[%d]", u"The line given to GOTO cannot be found. [%d]"},
    {u"GOTO # の引数は数値、若しくは数値変数でなければなりません。",
     u"The argument of GOTO # must be a number or a numeric variable."},
    {u"GOSUB # の引数は数値でなければなりません。", u"The argument of GOSUB # must be a number."},
    {u"GOSUB # の引数は数値変数でなければなりません。",
     u"The argument of GOSUB # must be a numeric variable."},
    {u"GOSUB # のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to GOSUB # must be in the range (0 to 9). [%d]"},
    {u"GOSUB # の指定ページは未使用です。[%d]", u"The page given to GOSUB # is not in use. [%d]"},
    {u"GOSUB の指定行が見付かりません。[%d]", u"The line given to GOSUB cannot be found. [%d]"},
    {u"GOSUB の引数は数値、若しくは数値変数でなければなりません。",
     u"The argument of GOSUB must be a number or a numeric variable."},
    {u"ON GOTO/GOSUB#の引数は数値でなければなりません。",
     u"The argument of ON GOTO/GOSUB# must be a number."},
    {u"ON GOTO/GOSUB#の引数は数値変数でなければなりません。",
     u"The argument of ON GOTO/GOSUB# must be a numeric variable."},
    {u"ON GOTO/GOSUB#のページ指定は(0～9)の範囲でなければなりません。[%d]",
     u"The page given to ON GOTO/GOSUB# must be in the range (0 to 9). [%d]"},
    {u"ON GOTO/GOSUB#の指定ページは未使用です。[%d]",
     u"The page given to ON GOTO/GOSUB# is not in use. [%d]"},
    {u"ON GOTO/GOSUBの指定行が見付かりません。[%d]",
     u"The line given to ON GOTO/GOSUB cannot be found. [%d]"},
    {u"ON GOTO/GOSUB の引数は数値か数値変数でなければなりません。",
     u"The argument of ON GOTO/GOSUB must be a number or a numeric variable."},
    {u"GOSUB のネスト制限(%d)オーバー。", u"GOSUB nesting limit (%d) exceeded."},
    {u"RUN の指定行が見付かりません。[%d]", u"The line given to RUN cannot be found. [%d]"},
    {u"RUN の引数は数値でなければなりません。", u"The argument of RUN must be a number."},
    {u"ネスト外のRETUNが検出されました。", u"A RETURN outside any nesting was found."},
    {u"FOR のカウンターは数値変数でなければなりません。",
     u"The counter of FOR must be a numeric variable."},
    {u"FOR のカウンター変数には初期化が必要です。",
     u"The counter variable of FOR needs an initial value."},
    {u"FOR のカウンター変数に文字変数は使用出来ません。",
     u"A string variable cannot be used for the counter variable of FOR."},
    {u"FOR のカウンター変数に文字列は代入出来ません。",
     u"A string cannot be assigned to the counter variable of FOR."},
    {u"TO の終了値に文字変数は指定出来ません。",
     u"A string variable cannot be given as the end value of TO."},
    {u"TO の終了値に文字列は指定出来ません。", u"A string cannot be given as the end value of TO."},
    {u"STEP の値に文字変数は指定出来ません。",
     u"A string variable cannot be given as the value of STEP."},
    {u"STEP の値に文字列は指定出来ません。", u"A string cannot be given as the value of STEP."},
    {u"FOR のネスト制限(%d)オーバー。", u"FOR nesting limit (%d) exceeded."},
    {u"FORネストは存在しません。", u"There is no FOR nesting."},
    {u"NEXT の引数は数値変数でなければなりません。",
     u"The argument of NEXT must be a numeric variable."},
    {u"ネスト外のNEXTが検出されました。", u"A NEXT outside any nesting was found."},
    {u" NEXT はページを跨いで出来ません。(多分…)", u" NEXT cannot reach across pages. (probably…)"},
    {u"MODE には引数が必要です。", u"MODE needs an argument."},
    {u"MODE の引数は数値でなければなりません。", u"The argument of MODE must be a number."},
    {u"MODE の引数は(4～8)の範囲でなければなりません。",
     u"The argument of MODE must be in the range (4 to 8)."},
    {u"SET の桁数指定は数値でなければなりません。", u"The digit count of SET must be a number."},
    {u"固定小数点の有効桁数は(0-18)です", u"The significant digits of fixed point are (0-18)"},
    {u"リストが読み込まれていません…", u"No listing has been loaded…"},
    {u"例外アイテム出現:';'", u"Unexpected item: ';'"},
    {u"右辺が存在しません。", u"There is no right-hand side."},
    {u"左辺と右辺の属性が異なります。", u"The left-hand and right-hand sides differ in type."},
    {u"数値に何かを代入することは出来ません。", u"Nothing can be assigned to a number."},
    {u"文字列に何かを代入することは出来ません。", u"Nothing can be assigned to a string."},
    {u"数値変数に文字変数を代入する事は出来ません。",
     u"A string variable cannot be assigned to a numeric variable."},
    {u"数値変数に文字列を代入する事は出来ません。",
     u"A string cannot be assigned to a numeric variable."},
    {u"文字変数に数値を代入する事は出来ません。",
     u"A number cannot be assigned to a string variable."},
    {u"文字変数に数値変数を代入する事は出来ません。",
     u"A numeric variable cannot be assigned to a string variable."},
    {u"左辺が存在しません。", u"There is no left-hand side."},
    {u"例外アイテム出現:%04x (TOKEN_ID)", u"Unexpected item: %04x"},
    {u"桁数オーバー (範囲：1*10^-99<=|x|<1*10^100) ",
     u"Too many digits (range: 1*10^-99<=|x|<1*10^100) "},
    {u"例外アイテム出現:'#'", u"Unexpected item: '#'"},
    {u"例外アイテム出現:'THEN'", u"Unexpected item: 'THEN'"},
    {u"文字列の引算は出来ません。", u"Strings cannot be subtracted."},
    {u"文字列の乗除算は出来ません。", u"Strings cannot be multiplied or divided."},
    {u"0 で除算が行われました。", u"A division by 0 was made."},
    {u"文字列型変数は数値表示できません。", u"A string-type variable cannot be shown as a number."},
    {u"STR$ には '(' が必要です。", u"STR$ needs '('."},
    {u"STR$( )の引数に文字変数は使用できません。",
     u"A string variable cannot be used as the argument of STR$( )."},
    {u"STR$( )の引数に文字列は使用できません。",
     u"A string cannot be used as the argument of STR$( )."},
    {u"PRINT 引数内に例外アイテム出現：%04x (TOKEN_ID)",
     u"Unexpected item in the PRINT arguments: %04x"},
    {u"PRINT 引数エラー", u"PRINT argument error"},
    {u"例外アイテム出現:\"%s\"", u"Unexpected item: \"%s\""},
    {u"小数点が2つ以上検出されました。", u"Two or more decimal points were found."},
    {u"数値の桁数が多すぎます。", u"The number has too many digits."},
    {u"%s は配列の範囲外です。", u"%s is outside the array's range."},
    {u"%s は配列上限(%d)をオーバーしています。", u"%s is over the array's upper limit (%d)."},
    {u"文字列取得中にエラーが発生しました。", u"An error occurred while reading a string."},
    {u"Screen Capture に失敗しました。\n同名連番のファイルが256個以上あります。",
     u"Screen Capture failed.\nThere are 256 or more numbered files of the same name."},
    {u"リストがありません", u"There is no listing"},
    {u"ページ番号が指定されていません。:%d LINE", u"No page number is given.:%d LINE"},
    {u"ページ指定エラー。:%d LINE", u"Page marker error.:%d LINE"},
    {u"ページ重複エラー。:%d LINE", u"Duplicate page error.:%d LINE"},
    {u"行数オーバー(MAX:512):%d LINE", u"Too many lines (MAX:512):%d LINE"},
    {u"行番号桁数オーバー(MAX:7):%d LINE", u"Too many line-number digits (MAX:7):%d LINE"},
    {u"行番号指定エラー:%d LINE", u"Line number error:%d LINE"},
    {u"行番号重複エラー:%d LINE", u"Duplicate line number error:%d LINE"},
    {u"指定ページは未使用です。[Page:%d]", u"The given page is not in use. [Page:%d]"},
    {u"タイマーイベント作成に失敗しました。再起動して下さい。",
     u"The timer event could not be created. Please restart."},
    {u"エディターが設定されていません…", u"No editor has been set…"},
    {u"リストファイルが設定されていません…", u"No listing file has been set…"},
    {u"エディターが起動できません…", u"The editor cannot be started…"},
    {u"INIファイル出力エラー", u"INI file output error"},
    {u"こんな事、絶対にありえん…", u"This can never happen…"},
    {u"指定ページ番号が不適当なので標準値(page 0)を選択します。",
     u"The given page number is unsuitable, so the standard value (page 0) is selected."},
    {u"タイマー値がシステムサポート外なので標準値(30ms)を使用します。",
     u"The timer value is outside what the system supports, so the standard value (30ms) is used."},
    {u"タイマー値がシステムサポート外なので\r\n標準値(30ms)を使用します。",
     u"The timer value is outside what the system supports, so\r\nthe standard value (30ms) is "
     u"used."},
    {u"表示倍率が不適当なので標準値(x1)を使用します。",
     u"The zoom is unsuitable, so the standard value (x1) is used."},
    {u"有効桁数指定が不適当なので指定解除します。",
     u"The significant-digit setting is unsuitable, so it is cleared."},
    {u"小数桁指定が不適当なので指定解除します。",
     u"The decimal-place setting is unsuitable, so it is cleared."},
    {u"固定小数点が不適当なので標準設定(9)に変更します。",
     u"The fixed point is unsuitable, so it is changed to the standard setting (9)."},
    {u"有効桁が不適当なので指定解除します。",
     u"The significant digits are unsuitable, so the setting is cleared."},
    {u"固定小数点が不適当なので標準設定(9)にします。",
     u"The fixed point is unsuitable, so it is set to the standard setting (9)."},
    {u"BEEPボリュームが不適当なので標準設定(10)にします。",
     u"The BEEP volume is unsuitable, so it is set to the standard setting (10)."},
    // The settings dialog's caption and labels.
    {u"■設定 ( Option )", u"■Settings ( Option )"},
    {u"・テキストエディター (text editor)", u"- Text editor (text editor)"},
    {u"参照 (ref.)", u"Browse (ref.)"},
    {u"・実行速度 (ｲﾝﾀｰﾊﾞﾙﾀｲﾏｰ) \n ( Interpreter callback timer )",
     u"- Run speed (interval timer) \n ( Interpreter callback timer )"},
    {u"・PRINTｽｸﾛｰﾙ初期ｳｪｲﾄ\n ( initial wait of PRINTscrolling)",
     u"- PRINT scrolling initial wait\n ( initial wait of PRINTscrolling)"},
    {u"・PRINTｽｸﾛｰﾙｳｪｲﾄ\n ( wait of PRINTscrolling )",
     u"- PRINT scrolling wait\n ( wait of PRINTscrolling )"},
    {u"キー入力をASCIIコードにする\n(KS特殊文字の入力はできなくなります)",
     u"Take key input as ASCII codes\n(KS special characters can no longer be typed)"},
    {u"・色調設定 ( HEX :\"RRGGBB\" )\n   ( ※再起動後に有効 )",
     u"- Colours ( HEX :\"RRGGBB\" )\n   ( * takes effect after a restart )"},
    {u"文字色 :", u"Text :"},
    {u"文字影 :", u"Text shadow :"},
    {u"背景色 :", u"Background :"},
    {u"・小数点桁指定", u"- Decimal digits"},
    {u"・BEEP volume\n[0-10]", u"- BEEP volume\n[0-10]"},
    {u"実行ﾓｼﾞｭｰﾙ(*.exe)", u"Executable module(*.exe)"},
    // The trace window's field labels.
    {u"LAST：", u"LAST:"},
    {u"NEXT：", u"NEXT:"},
    {u"$：", u"$:"},
    // The desktop program's window, menu, file dialog and trace-window texts.
    {u"■エラー詳細情報 ( ERR ! for details )", u"■Error details ( ERR ! for details )"},
    {u"■ファイルを開く", u"■Open a file"},
    {u"すべてのﾌｧｲﾙ(*.*)", u"All files(*.*)"},
    {u"BASﾌｧｲﾙ(*.BAS)", u"BAS files(*.BAS)"},
    {u"TXTﾌｧｲﾙ(*.TXT)", u"TXT files(*.TXT)"},
    // The full-width colon of the trace window's field labels (LAST：, A：).
    {u"：", u":"},
    {u"ﾌｧｲﾙ(&F)", u"File(&F)"},
    {u"ﾘｽﾄを開く(&O)", u"Open listing(&O)"},
    {u"設定(&C)", u"Settings(&C)"},
    {u"ｴﾃﾞｨﾀｰ起動(&E)", u"Start editor(&E)"},
    {u"ﾘｽﾄ再読込(&L)", u"Reload listing(&L)"},
    {u"終了(&Q)", u"Quit(&Q)"},
    {u"ｺﾏﾝﾄﾞ(&C)", u"Command(&C)"},
    {u"ページ選択", u"Page selection"},
    {u"角度単位", u"Angle unit"},
    {u"表示(&V)", u"View(&V)"},
    {u"表示倍率", u"Zoom"},
    {u"早送り(&W) ...Tabを押している間も", u"Fast-forward(&W) ...also while Tab is held"},
    {u"ﾍﾙﾌﾟ(&H)", u"Help(&H)"},
    {u"エラー詳細情報(&E)", u"Error details(&E)"},
    {u"Open-LIST ...リストを開く", u"Open-LIST ...open a listing"},
    {u"Config ...設定", u"Config ...settings"},
    {u"ASCII-InputMode ...ASCII入力モード", u"ASCII-InputMode ...ASCII input mode"},
    {u"Overdrive ...高速実行モード", u"Overdrive ...fast run mode"},
    {u"Edit-LIST ...エディターを起動する", u"Edit-LIST ...start the editor"},
    {u"Reload-LIST ...リストの再読込を行う", u"Reload-LIST ...read the listing again"},
    {u"RUN ...リストを実行する", u"RUN ...run the listing"},
    {u"COMMAND-LINE ...コマンドラインモード", u"COMMAND-LINE ...command-line mode"},
    {u"STOP ...実行を停止/再開する", u"STOP ...stop/resume the run"},
    {u"TRACE ...トレースモード", u"TRACE ...trace mode"},
    {u"ErrInfo ...エラー詳細情報", u"ErrInfo ...error details"},
    {u"About ...バージョン情報", u"About ...version information"},
    {u"▼リスト実行位置 ( execution position )", u"▼Listing run position ( execution position )"},
    {u"▼変数領域 ( variable )", u"▼Variable area ( variable )"},
    {u"拡張変数 ( extended variable )", u"Extended variables ( extended variable )"},
};

struct Capture {
  std::u16string_view text;
  char16_t conversion;
};

// One conversion of a format: '%', an optional '0' and width, the letter.
std::size_t ConversionLength(std::u16string_view f, std::size_t at, char16_t& letter) {
  std::size_t i = at + 1;
  while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') ++i;
  if (i >= f.size()) return 0;
  letter = f[i];
  return i + 1 - at;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsHexDigit(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'f');
}
bool IsNumberChar(char16_t c) {
  return IsDigit(c) || (c >= u'a' && c <= u'z') || c == u'.' || c == u'+' || c == u'-';
}

// The length of the value a number conversion wrote at `at`, 0 when none is there.
std::size_t NumberLength(std::u16string_view t, std::size_t at, char16_t letter) {
  std::size_t i = at;
  if (letter == u'g') {
    while (i < t.size() && IsNumberChar(t[i])) ++i;
    return i - at;
  }
  if (i < t.size() && t[i] == u'-') ++i;
  std::size_t digits = i;
  while (i < t.size() && (letter == u'x' ? IsHexDigit(t[i]) : IsDigit(t[i]))) ++i;
  return i > digits ? i - at : 0;
}

// Matches format f from fi against t from ti; on success `end` is where t's match ends.
// A %s takes the shortest run within the line that lets the rest match.
bool Match(std::u16string_view f, std::size_t fi, std::u16string_view t, std::size_t ti,
           std::vector<Capture>& captures, std::size_t& end) {
  while (fi < f.size()) {
    if (f[fi] == u'%' && fi + 1 < f.size() && f[fi + 1] == u'%') {
      if (ti >= t.size() || t[ti] != u'%') return false;
      fi += 2, ++ti;
      continue;
    }
    if (f[fi] != u'%') {
      if (ti >= t.size() || t[ti] != f[fi]) return false;
      ++fi, ++ti;
      continue;
    }
    char16_t letter = 0;
    std::size_t length = ConversionLength(f, fi, letter);
    if (length == 0) return false;
    fi += length;
    if (letter == u's') {
      for (std::size_t k = ti;; ++k) {
        captures.push_back({t.substr(ti, k - ti), letter});
        if (Match(f, fi, t, k, captures, end)) return true;
        captures.pop_back();
        if (k >= t.size() || t[k] == u'\r' || t[k] == u'\n') return false;
      }
    }
    std::size_t n = NumberLength(t, ti, letter);
    if (n == 0) return false;
    captures.push_back({t.substr(ti, n), letter});
    ti += n;
  }
  end = ti;
  return true;
}

std::int32_t ParseHex(std::u16string_view text) {
  std::uint32_t v = 0;
  bool negative = !text.empty() && text[0] == u'-';
  for (char16_t c : text.substr(negative ? 1 : 0))
    v = v * 16 + static_cast<std::uint32_t>(IsDigit(c) ? c - u'0' : c - u'a' + 10);
  return static_cast<std::int32_t>(negative ? 0u - v : v);
}

void Render(std::u16string_view english, const std::vector<Capture>& captures,
            std::u16string& out) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < english.size(); ++i) {
    if (english[i] != u'%') {
      out += english[i];
      continue;
    }
    if (i + 1 < english.size() && english[i + 1] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    char16_t letter = 0;
    std::size_t length = ConversionLength(english, i, letter);
    if (length == 0) break;
    i += length - 1;
    if (next >= captures.size()) continue;
    const Capture& c = captures[next++];
    if (letter == u'x') {
      out += TokenPhrase(ParseHex(c.text));
    } else {
      out += c.text;
    }
  }
}

}  // namespace

std::span<const GlossEntry> GlossTable() {
  return kGloss;
}

std::u16string TokenPhrase(std::int32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(code));
  std::u16string what;
  switch (code) {
    case token::kEndOfLine: what = u"the end of the line"; break;
    case token::kEndOfStatement: what = u"the end of the statement"; break;
    case token::kNumber: what = u"a number"; break;
    case token::kNumericVariable: what = u"a numeric variable"; break;
    case token::kStringVariable: what = u"a string variable"; break;
    case token::kStringConstant: what = u"a string constant"; break;
    case token::kNotEqual: what = u"<>"; break;
    case token::kGreaterEqual: what = u">="; break;
    case token::kLessEqual: what = u"<="; break;
    case token::kEqualEqual: what = u"=="; break;
    default:
      if (const char16_t* name = keywords::KeywordName(code)) {
        what = name;
      } else if (code >= 33 && code <= 126 && code != u'\'') {
        what = u"'";
        what += static_cast<char16_t>(code);
        what += u"'";
      }
  }
  std::u16string code_text = u"(code " + FromUtf8(hex) + u")";
  return what.empty() ? code_text : what + u" " + code_text;
}

std::u16string GlossText(std::u16string_view shown_text) {
  std::u16string out;
  std::vector<Capture> captures, best_captures;
  for (std::size_t at = 0; at < shown_text.size();) {
    const GlossEntry* best = nullptr;
    std::size_t best_end = at;
    for (const GlossEntry& e : kGloss) {
      std::u16string_view f = e.japanese;
      // a cheap first test: the entry's first unit, unless it opens with a conversion
      if (f[0] != u'%' && f[0] != shown_text[at]) continue;
      captures.clear();
      std::size_t end = 0;
      if (Match(f, 0, shown_text, at, captures, end) && end > best_end) {
        best = &e;
        best_end = end;
        best_captures = captures;
      }
    }
    if (best == nullptr) {
      out += shown_text[at++];
      continue;
    }
    Render(best->english, best_captures, out);
    at = best_end;
  }
  return out;
}

std::string EnglishGloss(std::u16string_view shown_text) {
  return ToUtf8(GlossText(shown_text));
}

}  // namespace ks700
