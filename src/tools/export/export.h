// `zuldata export`: the records of an installation as tables (the column
// catalogue of data/tables.h) in one of four formats. The command walks the
// files and hands each table's rows, one table at a time, to the sink of
// the format; a sink builds names only from the catalogue and passes values
// as data (CSV fields, workbook cells, bound SQL parameters, COPY rows).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/tables.h"

// One cell: missing (null), or its text in the column type's form
// (data/tables.h: TVALUE), text in UTF-8.
struct XVALUE {
  bool null = true;
  std::string text;
};

// What a format does with the tables. Calls come in the order open, then
// for each table begin_table, its rows, end_table, then close; abandon
// instead of close when the export fails, and then nothing of this export
// may replace what the destination held before. Each call returns false
// with why set when it fails; the export then ends.
class EXPORTSINK {
 public:
  virtual ~EXPORTSINK() = default;
  virtual bool open(std::string* why) = 0;
  virtual bool begin_table(const TABLEDEF& t, std::string* why) = 0;
  virtual bool row(const std::vector<XVALUE>& values, std::string* why) = 0;
  virtual bool end_table(std::string* why) = 0;
  virtual bool close(std::string* why) = 0;
  virtual void abandon() = 0;
};

// The sinks. out is the destination: a folder (csv), a file (xlsx,
// sqlite), a libpq connection string (postgres).
//   csv       one RFC 4180 file per table (TABLE.csv: header row, CR LF
//             line ends), written beside as TABLE.csv.part and renamed into
//             place only when every table was written
//   xlsx      one workbook, a sheet per table (a table beyond a sheet's
//             rows goes on in sheets TABLE_2, TABLE_3 ...), written as
//             OUT.part and renamed over OUT at the end
//   sqlite    the tables dropped and created again in the database file
//             inside one transaction; rows through a prepared INSERT
//   postgres  the same over libpq, rows sent with COPY; the server's own
//             message when the connection or a statement fails
std::unique_ptr<EXPORTSINK> CSVSINK(const std::string& out);
std::unique_ptr<EXPORTSINK> XLSXSINK(const std::string& out);
std::unique_ptr<EXPORTSINK> SQLITESINK(const std::string& out);
std::unique_ptr<EXPORTSINK> PGSINK(const std::string& conninfo);

// The SQL both databases take: the table dropped if it exists and created
// again with a column per catalogue column and its primary key, names in
// double quotes; the indexes of its join columns, made once its rows are in.
// integer, numeric and date are the column types of PostgreSQL; SQLite
// takes INTEGER, NUMERIC and DATE (sqlite true).
std::string DROPSQL(const TABLEDEF& t);
std::string CREATESQL(const TABLEDEF& t, bool sqlite);
std::vector<std::string> INDEXSQL(const TABLEDEF& t);
