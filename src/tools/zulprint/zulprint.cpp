// zulprint: turns a printer file into a PDF, one PDF page per printed page.
//
//   zulprint IN [-o OUT.pdf]
//   zulprint --help | --version
//
// IN "-" reads standard input. Without -o the PDF is IN with its extension
// replaced by .pdf (standard input: standard output, unless that is a
// terminal). Pages up to 80 columns wide are set on portrait letter paper,
// wider ones on landscape; the font size makes 80 (132) columns and 66 lines
// fill the sheet, the size of the printer's paper. The PDF is written into a
// temporary file beside OUT and renamed over it only when it is whole
// (cairo draws it, with the font's glyphs for the PC characters).
// Exit status: 0 the PDF written, 1 bad input or a failure to write, 2 bad
// arguments.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/state.h"
#include "data/cp437.h"
#include "engine/durable.h"
#include "tools/zulprint/printfile.h"

namespace {

const char* const USAGE =
    "usage: zulprint IN [-o OUT.pdf] | --help | --version\n"
    "Writes a printer file (as zulrep prints it) as a PDF, one page per printed page.\n"
    "  IN          the printer file; - reads standard input\n"
    "  -o OUT.pdf  the PDF to write (without it: IN with the extension .pdf,\n"
    "              standard output for standard input)\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "Environment:\n"
    "  ZULPRINT_FONT  the monospace TrueType font to use (default: DejaVu Sans Mono)\n"
    "  ZUL_SYNC       off: write the PDF without syncing it to the disk\n";

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

constexpr double MARGIN = 36;                    // half an inch on every side
constexpr double LETTER_W = 612, LETTER_H = 792;  // points

int fail(const std::string& what) {
  std::cerr << "zulprint: " << what << "\n";
  return 1;
}

// The page's line in UTF-8, trailing blanks dropped.
std::string utf8_line(const std::string& line) {
  size_t n = line.size();
  while (n > 0 && line[n - 1] == ' ') --n;
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    char b[4];
    out.append(b, static_cast<size_t>(UTF8PUT(CP437UNI(static_cast<unsigned char>(line[i])), b)));
  }
  return out;
}

// The PDF's bytes go to a stream of ours, so that a failed write is seen,
// with its cause (a full disk, say).
int puterr = 0;
cairo_status_t put(void* closure, const unsigned char* data, unsigned int length) {
  if (std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length) return CAIRO_STATUS_SUCCESS;
  if (puterr == 0) puterr = errno;
  return CAIRO_STATUS_WRITE_ERROR;
}

// The monospace font, loaded once from its file.
class Font {
 public:
  explicit Font(const char* path) {
    if (FT_Init_FreeType(&lib_) != 0) return;
    if (FT_New_Face(lib_, path, 0, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    cairo_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
  }
  ~Font() {
    if (cairo_ != nullptr) cairo_font_face_destroy(cairo_);
    if (face_ != nullptr) FT_Done_Face(face_);
    if (lib_ != nullptr) FT_Done_FreeType(lib_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  cairo_font_face_t* face() const {
    return cairo_ != nullptr && cairo_font_face_status(cairo_) == CAIRO_STATUS_SUCCESS ? cairo_
                                                                                        : nullptr;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  cairo_font_face_t* cairo_ = nullptr;
};

// Draws pages into a PDF written to out as they come: one page at a time
// in memory.
class PDFOUT {
 public:
  PDFOUT(FILE* out, cairo_font_face_t* font) {
    pdf_ = cairo_pdf_surface_create_for_stream(put, out, LETTER_W, LETTER_H);
    cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_CREATOR, "zulprint");
    cr_ = cairo_create(pdf_);
    cairo_set_font_face(cr_, font);
    cairo_set_font_size(cr_, 1000);
    cairo_font_extents_t em;
    cairo_font_extents(cr_, &em);
    advance_ = em.max_x_advance / 1000;  // of one character, per point of size
  }
  ~PDFOUT() {
    if (cr_ != nullptr) end();
  }
  PDFOUT(const PDFOUT&) = delete;
  PDFOUT& operator=(const PDFOUT&) = delete;

  void page(const PRNPAGE& p) {
    const bool wide = p.width() > 80;
    const double pw = wide ? LETTER_H : LETTER_W, ph = wide ? LETTER_W : LETTER_H;
    cairo_pdf_surface_set_size(pdf_, pw, ph);
    const double columns = wide ? static_cast<double>(PRNMAXCOL) : 80.0;
    const double leading = (ph - 2 * MARGIN) / static_cast<double>(PRNMAXLIN);
    double size = advance_ > 0 ? (pw - 2 * MARGIN) / (columns * advance_) : leading;
    if (size > leading) size = leading;
    cairo_set_font_size(cr_, size);
    double y = MARGIN + leading * 0.8;
    for (const std::string& line : p.lines) {
      const std::string text = utf8_line(line);
      if (!text.empty()) {
        cairo_move_to(cr_, MARGIN, y);
        cairo_show_text(cr_, text.c_str());
      }
      y += leading;
    }
    cairo_show_page(cr_);
  }
  // Ends the PDF: "" when it was written whole, else why not.
  std::string end() {
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(pdf_);
    const cairo_status_t st = cairo_surface_status(pdf_);
    cairo_surface_destroy(pdf_);
    pdf_ = nullptr;
    // A failed write of ours is not always kept in the surface's status.
    if (puterr != 0) return std::strerror(puterr);
    return st == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(st);
  }

 private:
  cairo_surface_t* pdf_ = nullptr;
  cairo_t* cr_ = nullptr;
  double advance_ = 0;
};

// The input: a file named, or standard input ("-"). A folder or a device
// named as IN is told, not read (standard input is read as it comes).
struct INPUT {
  int fd = -1;
  std::string name;  // as told in messages
  std::string why;   // not empty: it cannot be read
};

INPUT open_input(const std::string& in) {
  INPUT r;
  r.name = in == "-" ? "standard input" : in;
  if (in == "-") {
    r.fd = STDIN_FILENO;
    return r;
  }
  r.fd = open(in.c_str(), O_RDONLY | O_CLOEXEC);
  if (r.fd < 0) {
    r.why = "cannot read " + in + ": " + std::strerror(errno);
    return r;
  }
  struct stat st;
  if (fstat(r.fd, &st) != 0) {
    r.why = "cannot read " + in + ": " + std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.why = in + " is a folder, not a printer file";
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    r.why = in + " is a device, not a printer file";
  }
  if (!r.why.empty()) {
    close(r.fd);
    r.fd = -1;
  }
  return r;
}

// Where the PDF goes: a temporary file beside OUT that is renamed over it
// only when whole, or standard output.
struct OUTPUT {
  FILE* f = nullptr;
  std::string out, tmp;  // out "" for standard output
};

std::string open_output(OUTPUT& o) {
  if (o.out.empty()) {
    if (isatty(STDOUT_FILENO)) return "will not write a PDF to a terminal: give -o OUT.pdf";
    o.f = stdout;
    return "";
  }
  o.tmp = o.out + ".XXXXXX";
  const int fd = mkstemp(o.tmp.data());
  if (fd < 0) return "cannot write " + o.out + ": " + std::strerror(errno);
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  o.f = fdopen(fd, "wb");
  if (o.f == nullptr) {
    const std::string why = std::strerror(errno);
    close(fd);
    unlink(o.tmp.c_str());
    return "cannot write " + o.out + ": " + why;
  }
  return "";
}

// Ends the output: why when it failed, "" when the PDF is in place.
std::string close_output(OUTPUT& o, std::string why, bool keep) {
  if (o.out.empty()) {
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && why.empty()) why = std::strerror(errno);
    return why.empty() ? "" : "cannot write standard output: " + why;
  }
  if (std::fflush(o.f) != 0 && why.empty()) why = std::strerror(errno);
  if (std::fclose(o.f) != 0 && why.empty()) why = std::strerror(errno);
  if (keep && why.empty() && !put_in_place(o.tmp.c_str(), o.out.c_str())) why = std::strerror(errno);
  if (!keep || !why.empty()) unlink(o.tmp.c_str());
  return why.empty() ? "" : "cannot write " + o.out + ": " + why;
}

// The default output name: IN with its extension (if any) replaced by .pdf.
std::string pdf_name(const std::string& in) {
  const size_t slash = in.rfind('/');
  const size_t dot = in.rfind('.');
  if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1))
    return in.substr(0, dot) + ".pdf";
  return in + ".pdf";
}

}  // namespace

int main(int argc, char** argv) {
  std::string in, out;
  bool have_in = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << USAGE;
      return 0;
    }
    if (a == "--version") {
      std::cout << "zulprint " << VERSION << "\n";
      return 0;
    }
    if (a == "-o") {
      if (i + 1 >= argc) {
        std::cerr << "zulprint: -o needs a file name\n" << USAGE;
        return 2;
      }
      out = argv[++i];
    } else if (!have_in && (a == "-" || a[0] != '-')) {
      in = a;
      have_in = true;
    } else {
      std::cerr << "zulprint: unexpected argument " << a << "\n" << USAGE;
      return 2;
    }
  }
  if (!have_in) {
    std::cerr << USAGE;
    return 2;
  }
  if (out.empty() && in != "-") out = pdf_name(in);

  INPUT input = open_input(in);
  if (!input.why.empty()) return fail(input.why);
  const std::string& name = input.name;

  // Pages come from the cutter as the input is read and are drawn one by
  // one; the PDF is only begun once the first bytes show a printer file.
  std::deque<PRNPAGE> ready;
  PRNCUT cut([&](const PRNPAGE& p) { ready.push_back(p); });
  std::unique_ptr<Font> font;
  std::unique_ptr<PDFOUT> pdf;
  OUTPUT output;
  output.out = out;
  std::vector<char> buf(1 << 16);
  size_t fed = 0;
  bool ended = false, ok = true;
  std::string why;  // a failure after the PDF was begun
  while (ok && !ended) {
    const ssize_t n = read(input.fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read " + name + ": " + std::strerror(errno);
      ok = false;
      break;
    }
    ended = n == 0;
    fed += static_cast<size_t>(n);
    ok = ended ? cut.finish() : cut.feed(std::string_view(buf.data(), static_cast<size_t>(n)));
    for (const std::string& note : cut.take_notes()) std::cerr << "zulprint: " << name << ": " << note << "\n";
    if (!ok) {
      why = name + ": " + cut.fault();
      break;
    }
    if (pdf == nullptr && (fed >= PRNHEAD || ended)) {
      const char* fontpath = std::getenv("ZULPRINT_FONT");
      if (fontpath == nullptr || *fontpath == '\0') fontpath = DEFAULT_FONT;
      if (access(fontpath, R_OK) != 0)
        return fail(std::string("font not found: ") + fontpath +
                    " (install fonts-dejavu-core or set ZULPRINT_FONT)");
      font = std::make_unique<Font>(fontpath);
      if (font->face() == nullptr) return fail(std::string("cannot use the font ") + fontpath);
      const std::string bad = open_output(output);
      if (!bad.empty()) return fail(bad);
      pdf = std::make_unique<PDFOUT>(output.f, font->face());
    }
    for (; pdf != nullptr && !ready.empty(); ready.pop_front()) pdf->page(ready.front());
  }
  if (pdf == nullptr) return fail(why);  // refused before anything was written
  std::string drawn = pdf->end();
  pdf.reset();
  const std::string closed = close_output(output, ok ? drawn : why, ok);
  if (!ok) return fail(why);
  if (!closed.empty()) return fail(closed);
  return 0;
}
