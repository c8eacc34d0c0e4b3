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
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "data/state.h"
#include "data/cp437.h"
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
    "  ZULPRINT_FONT  the monospace TrueType font to use (default: DejaVu Sans Mono)\n";

const char* const DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

constexpr double MARGIN = 36;                    // half an inch on every side
constexpr double LETTER_W = 612, LETTER_H = 792;  // points

int fail(const std::string& what) {
  std::cerr << "zulprint: " << what << "\n";
  return 1;
}

bool read_all(const std::string& in, std::string& bytes) {
  if (in == "-") {
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
  }
  std::ifstream f(in, std::ios::binary);
  if (!f) return false;
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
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

// The PDF's bytes go to a stream of ours, so that a failed write is seen.
cairo_status_t put(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<FILE*>(closure)) == length
             ? CAIRO_STATUS_SUCCESS
             : CAIRO_STATUS_WRITE_ERROR;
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

// Draws every page as a PDF into out; "" when it was written whole, else why not.
std::string draw(FILE* out, cairo_font_face_t* font, const PRNREAD& read) {
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(put, out, LETTER_W, LETTER_H);
  cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "zulprint");
  cairo_t* cr = cairo_create(pdf);
  cairo_set_font_face(cr, font);
  cairo_set_font_size(cr, 1000);
  cairo_font_extents_t em;
  cairo_font_extents(cr, &em);
  const double advance = em.max_x_advance / 1000;  // of one character, per point of size
  for (const PRNPAGE& p : read.pages) {
    const bool wide = p.width() > 80;
    const double pw = wide ? LETTER_H : LETTER_W, ph = wide ? LETTER_W : LETTER_H;
    cairo_pdf_surface_set_size(pdf, pw, ph);
    const double columns = wide ? static_cast<double>(PRNMAXCOL) : 80.0;
    const double leading = (ph - 2 * MARGIN) / static_cast<double>(PRNMAXLIN);
    double size = advance > 0 ? (pw - 2 * MARGIN) / (columns * advance) : leading;
    if (size > leading) size = leading;
    cairo_set_font_size(cr, size);
    double y = MARGIN + leading * 0.8;
    for (const std::string& line : p.lines) {
      const std::string text = utf8_line(line);
      if (!text.empty()) {
        cairo_move_to(cr, MARGIN, y);
        cairo_show_text(cr, text.c_str());
      }
      y += leading;
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(pdf);
  const cairo_status_t st = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  return st == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(st);
}

// The default output name: IN with its extension (if any) replaced by .pdf.
std::string pdf_name(const std::string& in) {
  const size_t slash = in.rfind('/');
  const size_t dot = in.rfind('.');
  if (dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1))
    return in.substr(0, dot) + ".pdf";
  return in + ".pdf";
}

// Writes the PDF to out through a temporary file renamed over it.
int save_file(cairo_font_face_t* font, const PRNREAD& read, const std::string& out) {
  std::string tmp = out + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return fail("cannot write " + out + ": " + std::strerror(errno));
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(tmp.c_str());
    return fail("cannot write " + out + ": " + std::strerror(errno));
  }
  std::string why = draw(f, font, read);
  if (std::fflush(f) != 0 && why.empty()) why = std::strerror(errno);
  if (fsync(fileno(f)) != 0 && why.empty()) why = std::strerror(errno);
  if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty() && rename(tmp.c_str(), out.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    unlink(tmp.c_str());
    return fail("cannot write " + out + ": " + why);
  }
  return 0;
}

int save_stdout(cairo_font_face_t* font, const PRNREAD& read) {
  if (isatty(STDOUT_FILENO)) return fail("will not write a PDF to a terminal: give -o OUT.pdf");
  std::string why = draw(stdout, font, read);
  if (std::fflush(stdout) != 0 && why.empty()) why = std::strerror(errno);
  if (!why.empty()) return fail("cannot write standard output: " + why);
  return 0;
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
  const bool to_stdout = out.empty() && in == "-";
  if (out.empty() && !to_stdout) out = pdf_name(in);

  std::string bytes;
  if (!read_all(in, bytes)) return fail("cannot read " + in + ": " + std::strerror(errno));
  const PRNREAD read = PRNPAGES(bytes);
  const std::string name = in == "-" ? "standard input" : in;
  if (!read.fault.empty()) return fail(name + ": " + read.fault);
  for (const std::string& n : read.notes) std::cerr << "zulprint: " << name << ": " << n << "\n";

  const char* fontpath = std::getenv("ZULPRINT_FONT");
  if (fontpath == nullptr || *fontpath == '\0') fontpath = DEFAULT_FONT;
  if (access(fontpath, R_OK) != 0)
    return fail(std::string("font not found: ") + fontpath +
                " (install fonts-dejavu-core or set ZULPRINT_FONT)");

  Font font(fontpath);
  if (font.face() == nullptr) return fail(std::string("cannot use the font ") + fontpath);
  return to_stdout ? save_stdout(font.face(), read) : save_file(font.face(), read, out);
}
