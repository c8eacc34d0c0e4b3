// Mailing labels and form letters for the selected records of a file.
//
// LABGEN(file, base, n, screen, fields): the label run.
//   the file opened, the screen title, XINITRS(n, 'A'); "Do you want to
//   select on one or more fields? (Y/N): " (the field list and GETFSEL on
//   Y); "proprty" and "vendor": the whole file, else GETPROPL (no batch)
//   and for "tenant" the unit-order question; then the destination loop
//   (S, P, C): one label of six lines (labels.h, style by the file name)
//   per record that passes SELREC, over every covered property in turn. No
//   headings, page breaks, form feeds or END OF REPORT.
//
// FORMGEN(file, base, n, mergen): the form-letter run.
//   GETFORM (form.h); without a form "Unable to continue." until a key is
//   pressed, and back. Then as
//   the label run, screen title "FORM GENERATOR", and the destination
//   question "Enter <S>creen, <P>rinter, <C>ontinuous, <F>ile, or <Return>
//   to end: " (CONPRT with F). F asks "Enter file to print to: " until the name
//   holds no '.' (a name with one is refused with a message saying what a
//   name may hold) and creates the file (an existing one is emptied). Every
//   record that passes SELREC gets the whole form merged (PRTFREC); the
//   screen gets four empty lines at the end. Markers may name entries
//   1 ... mergen (0: n), so a caller can offer entries past the file's
//   catalogue whose values it put into FLD itself (the 1099 forms' entries
//   11-14) without showing them in the field lists.
#pragma once

struct CFILE;

void LABGEN(CFILE* file, const char* base, int n, const char* screen, const int fields[5]);
void FORMGEN(CFILE* file, const char* base, int n, int mergen = 0);
