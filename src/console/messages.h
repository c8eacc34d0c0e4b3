// The screen's fixed rows and the operations that write them. Each one
// positions the cursor itself.
//
//   row 0      date at column 0, title in reverse video around columns 25-54,
//              property-type name ending at column 78
//   row 1      a rule of 79 bytes 196
//   row 2      status line: 10 columns at 31, group at 46, property ending at 78
//   rows 3-19  work area
//   row 21     question line;  row 22 second message line;  row 23 message line
#pragma once

constexpr int QUESROW = 21;
constexpr int MSG1ROW = 22;
constexpr int MSGROW = 23;

void CLRQUES();                       // clear row 21
void DSPQUES(const char* text);       // clear row 21, write text at its start
void CLRMSG1();                       // clear row 22
void DSPMESG1(const char* text);      // clear row 22, write text
void CLRMSG();                        // clear row 23
void DSPMESG(const char* text);       // clear row 23, write text
void DSPREVMS(const char* text);      // clear row 23, write " text " in reverse video
void DSPPLWT();                       // clear rows 21 and 23, "Please wait..." on row 23
void CLEARFLD(int first, int last);   // clear rows first + 2 ... last + 2
void CLRFLDS();                       // clear the work area, rows 3-19
void CLRSCREE();                      // 10 blanks at column 31 of row 2
void CLRZULSC();                      // question and message rows, row 2's area, work area
void DSPTITLE(const char* title);     // title centred in reverse video on row 0 from column 25
void DSPRULE();                       // row 1: the rule of 79 line characters, then CR LF
void DISCOMP(const char* text);       // clear row 0 from column 60, text ending at column 78
void REVCENTE(const char* text);      // from the cursor: clear, then text centred in reverse video
// Report line centring: text centred in 79 columns of dest (80 bytes) /
// 131 columns of dest (132 bytes), blank-padded and terminated; returns the
// text's offset, 0 (all blank) when the text is too long.
int CENTER(char* dest, const char* text);
int LCENTER(char* dest, const char* text);
