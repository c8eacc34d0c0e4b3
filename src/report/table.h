// A report's figures as a table beside its printed page.
//
// A run to the printer or continuous paper also writes a table when a path
// is set (TABPATH, from --tables, else the variable ZULREP_TABLES); the
// path's extension chooses CSV, a workbook or JSON (sheet/sheet.h). A run
// to the screen writes none. The printed bytes are the same either way: the
// table is built from what the output object and the run hand to it, and no
// report knows of it.
//
// Rows. Every block the run prints (one record: a tenant with all its
// charge lines, an account line) gives one row. A block gives more when
//   - it asks for a part of its own (REPOUT::need inside the block, as a
//     ledger does before each transaction): each part is a row, and the
//     text values of the block's first row (the account) go on in each;
//     a rule line (dashes, equals) in such a block ends its part too
//   - a value would go into a column its row already has (a check of a
//     ledger card, a closing total printed in the last record's block): a
//     new row begins; it carries the text values of the block's first row
//     too, unless it is a total after a rule line
// A row begun after a rule line is a total ("total" in the column "Kind",
// else "detail"; the column only where a report has both). A row that holds
// a single text value and nothing else is a section heading: it is no row,
// its text goes into the column "Section" of the rows that follow.
//
// Columns. A line printed as one value (REPOUT::value: a label's name,
// address) is a text cell named by its caption. Each value of a template
// ('@') is a cell; its column is named
//   - by the caption that stands before it on its line ("Rent:" names Rent),
//     led by a heading printed above it in the same block ("DEBIT
//     ACCOUNTS" over "Beginning Balance:")
//   - else by the field's caption (FLDDESC::caption), where the report
//     gives one (a user list gives each value its entry's caption)
//   - else by the column heading above its columns: a line of the page
//     heading that the report prints itself (its column titles), or one
//     printed earlier in the block; of a heading over two values each
//     takes its words, and a mark beside values ("%") is led by the name
//     of the value before it
//   - else by its type ("Text", "Amount", "Number", "Date", "Phone")
// and a name its row already holds gets " 2", " 3" ... Cells of one name
// in different rows are one column. "Property" leads every table of a
// report over properties: the property each row was printed for ("ALL"
// or the list, for a statement summed over several). Money and numbers
// as numbers (the decimals printed, no '$' nor separators), dates as ISO
// dates, text from the PC character set as UTF-8.
#pragma once

#include <string>

#include "output/templates.h"

constexpr const char* TABVAR = "ZULREP_TABLES";  // the variable naming the table's path

extern std::string TABPATH;  // the table's path from the command line; "" for the variable
extern bool TABON;           // a table is being built: the hooks below take what they get

// The run (report/run.cpp). TABSTART before a run to dest; TABDONE after
// it writes the table, unless TABCUT said the run was stopped by a key: the
// previous file then stays. A failure to write is told with DSPFAIL;
// TABDONE returns -1 then, else 0.
void TABSTART(char dest);
void TABCUT();
int TABDONE();
void TABCOVER(const char* code);  // the rows that follow are of this property (nullptr: none)
void TABSUMMED();                  // ... of the covered properties, summed
void TABBLOCK();                   // a block of the run begins

// The output object (report/output.cpp) and the headings of report/headings.
void TABPART();                                    // a part of a block begins
void TABHEAD(bool in);                             // the page heading begins / ends
void TABTEXT(const char* text);                    // a line printed as it is
void TABLINE(const char* tmpl, const FLDDESC* fields, int count, int cols);  // a filled template
void TABVALUE(const char* text, const char* caption);                    // a line that is one text value
void TABTITLE(const char* title, const char* subtitle);  // the report's heading

void TABRESET();  // tests: no table, nothing collected, TABPATH empty
