// zuldata dump FILE: every record of every type, in key order, as lines.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/cfile.h"
#include "tools/commands.h"
#include "tools/common.h"
#include "tools/recline.h"

namespace {

const char USAGE[] =
    "usage: zuldata dump FILE\n"
    "Writes every record of the data file FILE to standard output, record\n"
    "types 1 to 20, each type in key order, one line per record:\n"
    "  type TAB key TAB number TAB data\n"
    "Key and data bytes 0x20-0x7E stand for themselves except backslash\n"
    "(written \\\\); every other byte is written \\x and two hex digits.\n"
    "Exit status: 0 done, 1 a record could not be read or output failed,\n"
    "2 bad arguments or the file cannot be opened.\n";

// A file holds at most 32767 nodes of at most 150 entries: a walk of one
// type that goes on longer than that is going round in a damaged file.
constexpr long MAXWALK = 32767L * 150;

}  // namespace

int cmd_dump(int argc, char** argv) {
  std::string path, name;
  int status = EXIT_OK;
  // On false, status already holds the exit code. From here on, name is what gets opened and path
  // is what messages show.
  if (!file_argument(argc, argv, USAGE, &path, &name, &status)) return status;
  CFILE f{};
  int rc = COPEN(&f, name.c_str());
  if (rc != COK) {
    complain("cannot open " + path + ": " + result_text(rc));
    return EXIT_INPUT;
  }
  std::vector<char> buf(CMAXDATA + 66);
  const int size = static_cast<int>(buf.size());
  for (int type = 1; type <= CMAXTYPE; type++) {
    long walked = 0;
    // CSEQERR keeps the loop going, so one bad record costs its own line and not the rest of its
    // type.
    for (rc = CFIRST(&f, type, buf.data(), size); rc == COK || rc == CSEQERR;
         rc = CNEXT(&f, type, buf.data(), size)) {
      RECLINE rec;
      rec.type = type;
      rec.key = f.keyp != nullptr ? f.keyp : "";
      rec.number = f.number;
      // Counted before the skip below, so that entries which fail also use up the limit of 4915050
      // and a ring of them still ends.
      if (++walked > MAXWALK) {
        complain(path + ": type " + std::to_string(type) + " does not end (damaged file)");
        status = EXIT_FAIL;
        break;
      }
      // A total that differs from datalen means the buffer does not hold the whole record, and a
      // partial line would pass for a full one.
      if (rc == CSEQERR || f.total != f.datalen) {
        complain(path + ": record " + std::to_string(type) + " \"" + escape_bytes(rec.key) + "\" " +
                 std::to_string(rec.number) + " skipped: " +
                 (rc == CSEQERR ? result_text(rc) : std::string("data cannot be read whole")));
        status = EXIT_FAIL;
        continue;
      }
      rec.data.assign(buf.data(), static_cast<size_t>(f.datalen < 0 ? 0 : f.datalen));
      const std::string line = format_record(rec);
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    // CNOTFOUND is the normal end, also for a type without records. After the break above rc is
    // still COK or CSEQERR, so that case is not told twice. Other failures end this type only, and
    // the next one is still tried.
    if (rc != COK && rc != CNOTFOUND && rc != CSEQERR) {
      complain(path + ": reading record type " + std::to_string(type) + ": " + result_text(rc));
      status = EXIT_FAIL;
    }
  }
  rc = CCLOSE(&f);
  if (rc != COK) {
    complain("closing " + path + ": " + result_text(rc));
    status = EXIT_FAIL;
  }
  // The fwrite results are not looked at one by one; buffered output may fail only when flushed,
  // and ferror remembers earlier failures.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    complain("writing standard output failed");
    status = EXIT_FAIL;
  }
  return status;
}
