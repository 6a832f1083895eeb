#include "icons/gallery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "base/quote.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"
#include "files/files.h"
#include "icons/finder.h"
#include "site/stylesheet.h"

namespace icons {

namespace {

using catalogue::Icon;
using html::Buffer;
using html::Component;
using html::Context;
using linkpage::Status;

// The page's look: the links page's colours of the default theme (its base,
// its cards and their border and text), in the light or the dark scheme that
// the html element's data-scheme names, and a glyph that fades on its card
// outlined as on the page. The scheme follows the reader's setting until the
// switch in the header is used.
constexpr std::string_view kHead =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"
    "<title>linkpage icons</title><script>document.documentElement.dataset.scheme="
    "matchMedia('(prefers-color-scheme: dark)').matches?'dark':'light';</script><style>";
constexpr std::string_view kStyle =
    "body{margin:0;font:14px/1.4 "
    "system-ui,sans-serif;background:var(--base);color:var(--text)}"
    "header{position:sticky;top:0;padding:12px 16px;background:var(--base);"
    "border-bottom:1px solid var(--border);display:flex;flex-wrap:wrap;gap:16px;"
    "align-items:center}"
    "h1{font-size:18px;margin:0}"
    "input{flex:1;max-width:420px;font:inherit;padding:6px 8px}"
    "button{font:inherit;padding:6px 10px}"
    "main{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));"
    "gap:8px;padding:16px}"
    "figure{margin:0;padding:12px 8px;background:var(--card);border:2px solid "
    "var(--border);"
    "border-radius:4px;text-align:center}"
    "figure[hidden]{display:none}"
    "svg{width:40px;height:40px}"
    "figcaption{margin-top:8px;overflow-wrap:anywhere}"
    "code{display:block;font-weight:600;user-select:all}"
    "small{display:block;margin-top:4px;font-size:11px}";

// The variables of one scheme, from the page's palette.
void WriteScheme(std::string_view scheme, Buffer& out) {
  static constexpr std::pair<std::string_view, std::string_view> kVariables[] = {
      {"--base", "base"},
      {"--card", "surface0"},
      {"--border", "overlay0"},
      {"--text", "text"}};
  out.Append(":root[data-scheme=");
  out.Append(scheme);
  out.Append("]{color-scheme:");
  out.Append(scheme);
  for (const auto& [variable, name] : kVariables) {
    out.Append(";");
    out.Append(variable);
    out.Append(":");
    out.Append(site::CssHex(site::SchemeColour("default", scheme, name)));
  }
  out.Append("}");
}

void WriteStyle(std::span<const Icon* const> rows,
                std::span<const Icon* const> page_brands,
                std::span<const Icon* const> symbols, Buffer& out) {
  out.Append(kHead);
  std::vector<std::string_view> hexes;
  hexes.reserve(rows.size() + page_brands.size() + symbols.size());
  for (auto table : {rows, page_brands, symbols}) {
    for (const Icon* icon : table) hexes.push_back(icon->Hex);
  }
  for (std::string_view scheme : {"light", "dark"}) {
    WriteScheme(scheme, out);
    out.Append(site::GlyphOutlines("default", scheme, site::CardState::kRest, hexes,
                                   "[data-scheme=" + std::string(scheme) + "] "));
  }
  out.Append(kStyle);
  out.Append("</style></head>");
}

// Shows the tiles whose search text holds every word of the field, folded
// as Fold() folds: lower case, accents dropped. A "#words" at the end of the
// page's address fills the field, so that a search can be linked to. The
// switch shows the other scheme, and a change of the reader's setting is
// followed.
constexpr std::string_view kScript =
    "<script>"
    "const q=document.getElementById('q'),n=document.getElementById('n'),"
    "tiles=[...document.querySelectorAll('main figure')];"
    "function fold(s){return s.normalize('NFD').replace(/[\\u0300-\\u036f]/g,'')"
    ".toLowerCase();}"
    "function filter(){const words=fold(q.value).split(/\\s+/).filter(w=>w);"
    "let shown=0;for(const t of tiles){const s=t.dataset.search;"
    "const hit=words.every(w=>s.includes(w));t.hidden=!hit;if(hit)shown++;}"
    "n.textContent=shown+' of '+tiles.length;}"
    "function fromHash(){let h=location.hash.slice(1);"
    "try{h=decodeURIComponent(h);}catch(e){}if(h)q.value=h;filter();}"
    "q.addEventListener('input',filter);"
    "window.addEventListener('hashchange',fromHash);fromHash();"
    "const root=document.documentElement,sw=document.getElementById('scheme'),"
    "dark=matchMedia('(prefers-color-scheme: dark)');"
    "function scheme(s){root.dataset.scheme=s;"
    "sw.textContent=s==='dark'?'Light scheme':'Dark scheme';}"
    "scheme(root.dataset.scheme);"
    "dark.addEventListener('change',e=>scheme(e.matches?'dark':'light'));"
    "sw.addEventListener('click',()=>scheme(root.dataset.scheme==='dark'?'light':'dark'))"
    ";"
    "</script>";

// `source` is where the glyph comes from and under which licence, if known.
void WriteTile(const Icon& icon, std::string_view source, Buffer& out) {
  // What the search field matches: the key, the folded title, and the
  // folded title without its marks ("node.js" and "nodejs"), and a symbol's
  // other words.
  std::string search(icon.Slug);
  search += ' ';
  search += Fold(icon.Title);
  search += ' ';
  search += Compact(icon.Title);
  if (std::string_view words = SymbolWords(icon.Slug); !words.empty()) {
    search += ' ';
    search += words;
  }

  out.Append("<figure data-search=\"");
  out.AppendEscaped(search);
  out.Append(
      "\"><svg role=\"img\" viewBox=\"0 0 24 24\" "
      "xmlns=\"http://www.w3.org/2000/svg\"><title>");
  out.AppendEscaped(icon.Title);
  out.Append("</title><path fill=\"#");
  out.AppendEscaped(icon.Hex);
  out.Append("\" d=\"");
  out.AppendEscaped(icon.Path);
  out.Append("\"></path></svg><figcaption><code>");
  out.AppendEscaped(icon.Slug);
  out.Append("</code><span>");
  out.AppendEscaped(icon.Title);
  out.Append("</span>");
  if (!source.empty()) {
    out.Append("<small>");
    out.AppendEscaped(source);
    out.Append("</small>");
  }
  out.Append("</figcaption></figure>");
}

// What every page that gallery writes starts with: its head up to the
// title, with the character set before it, which no page of linkpage has
// there.
constexpr std::string_view kMark = kHead.substr(0, kHead.find("</title>") + 8);

// Whether the file `path` may be replaced without --force: it is absent, or
// a page that gallery wrote. Whatever else is there (a link, a FIFO, a
// folder) OutputFolder refuses with its own message.
Status MayReplace(const std::string& path, const std::string& name,
                  const std::string& shown) {
  const std::string kForce = " (--force replaces it)";
  if (name == "links.yaml")
    return Status::Fail("open " + shown + ": a link list" + kForce);
  int fd =
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Status::Ok();
  struct stat st;
  std::string start(kMark.size(), '\0');
  ssize_t n = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
                  ? ::read(fd, start.data(), start.size())
                  : -2;
  ::close(fd);
  if (n == -2) return Status::Ok();
  if (start == kMark) return Status::Ok();
  return Status::Fail("open " + shown + ": not a page that gallery wrote" + kForce);
}

}  // namespace

Status WriteGallery(std::span<const Icon* const> rows, const std::string& path,
                    bool force, std::span<const Icon* const> symbols,
                    std::span<const Icon* const> page_brands) {
  std::size_t slash = path.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string shown = linkpage::ShownPath(path);
  if (name.empty() || name == "." || name == "..")
    return Status::FromErrno("open", shown, EISDIR);
  if (!force) {
    Status status = MayReplace(path, name, shown);
    if (!status.ok()) return status;
  }
  Buffer page;
  Status status = gallery(rows, symbols, page_brands).Render(Context(), page);
  if (!status.ok()) return status;
  linkpage::OutputFolder out;
  status = out.Open(folder, linkpage::ShownPath(folder));
  if (!status.ok()) return status;
  const linkpage::Output outputs[] = {{name, shown, page.view(), {}}};
  return out.Replace(outputs);
}

Component gallery(std::span<const Icon* const> rows, std::span<const Icon* const> symbols,
                  std::span<const Icon* const> page_brands) {
  return Component([rows, symbols, page_brands](const Context&, Buffer& out) {
    WriteStyle(rows, page_brands, symbols, out);
    out.Append("<body><header><h1>");
    out.Append(std::to_string(rows.size()));
    out.Append(" icons");
    if (!page_brands.empty()) {
      out.Append(", ");
      out.Append(std::to_string(page_brands.size()));
      out.Append(" page brands");
    }
    if (!symbols.empty()) {
      out.Append(" and ");
      out.Append(std::to_string(symbols.size()));
      out.Append(" symbols");
    }
    out.Append(
        "</h1><input id=\"q\" type=\"search\" autofocus "
        "placeholder=\"Search by key or title\" aria-label=\"Search\">"
        "<p id=\"n\"></p><button id=\"scheme\" type=\"button\">Dark scheme</button>"
        "</header><main>");
    for (const Icon* icon : rows)
      WriteTile(*icon, catalogue::GlyphSource(icon->Slug), out);
    // Brands beyond the catalogue's rows, which only a page with a `page`
    // block draws.
    for (const Icon* icon : page_brands) {
      WriteTile(*icon,
                "Brand for a page with a page block: " +
                    std::string(catalogue::GlyphSource(icon->Slug)),
                out);
    }
    // Symbols stand for no brand, and only a page with a `page` block draws
    // them.
    const std::string symbol_source =
        "Symbol for a page with a page block: " + std::string(catalogue::SymbolSource());
    for (const Icon* icon : symbols) WriteTile(*icon, symbol_source, out);
    out.Append("</main>");
    out.Append(kScript);
    out.Append("</body></html>\n");
    return Status::Ok();
  });
}

}  // namespace icons
