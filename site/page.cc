#include "site/page.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <cstdint>

#include "base/quote.h"
#include "catalogue/catalogue.h"
#include "catalogue/line_art.h"
#include "catalogue/symbols.h"
#include "list/fields.h"
#include "site/stylesheet.h"

namespace site {

namespace {

using catalogue::Icon;
using html::Buffer;
using html::Component;
using html::Context;
using linkpage::Link;
using linkpage::PageSettings;
using linkpage::Status;

constexpr std::string_view kBodyEnd = "</nav></body>";

// The two forms of a card. The standards page marks the glyph as decoration
// (the label names the card once) and opens no new tab for an address that
// leaves the browser (mail, phone).
enum class CardForm { kTemplate, kStandards };

// The fixed text of a card, in the pieces between its values. A glyph's
// colour and path go in as they are, with no escaping scan: they are hex
// digits and path data, which hold nothing that escaping replaces (the
// catalogue's test checks every row and symbol), so the bulk of a page is
// copied. The "#" of the colour ends the piece before it.
constexpr std::string_view kCardStart =
    "<a class=\"flex relative px-3 py-2 my-6 h-16 text-lg items-center "
    "justify-center text-text bg-surface0 cursor-pointer rounded "
    "border-solid border-2 border-overlay0 hover:bg-surface2 "
    "hover:border-lavender hover:text-blue transition\" href=\"";
// The standards card: closer together on a phone, rounder, its label a
// little heavier; and no title, which would only say the label again.
constexpr std::string_view kStandardsCardStart =
    "<a class=\"flex relative px-3 py-2 my-4 sm:my-6 h-16 text-lg font-medium "
    "items-center justify-center text-text bg-surface0 cursor-pointer rounded-xl "
    "border-solid border-2 border-overlay0 hover:bg-surface2 "
    "hover:border-lavender hover:text-blue transition\" href=\"";
constexpr std::string_view kCardTitle = "\" rel=\"me noopener noreferrer\" title=\"";
constexpr std::string_view kCardRel = "\" rel=\"me noopener noreferrer";
constexpr std::string_view kCardTarget = "\" target=\"_blank\">";
constexpr std::string_view kCardNoTarget = "\">";
constexpr std::string_view kSvgImage =
    "<svg class=\"absolute left-5 w-10 h-10\" role=\"img\" viewBox=\"0 0 24 24\" "
    "xmlns=\"http://www.w3.org/2000/svg\"><title>";
constexpr std::string_view kSvgImageFill = "</title><path fill=\"#";
// The standards card's glyph, its class "line-art" when the glyph is drawn
// in thin strokes, for the stylesheet's lighter outline.
constexpr std::string_view kSvgDecorationClass = "<svg class=\"absolute left-5 w-10 h-10";
constexpr std::string_view kLineArtClass = " line-art";
constexpr std::string_view kSvgDecoration =
    "\" aria-hidden=\"true\" viewBox=\"0 0 24 24\" "
    "xmlns=\"http://www.w3.org/2000/svg\"><path fill=\"#";
constexpr std::string_view kCardPath = "\" d=\"";
constexpr std::string_view kCardLabel = "\"></path></svg><span>";
constexpr std::string_view kCardEnd = "</span></a>";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
         });
}

// Whether the card opens its address in a new tab. Mail and phone addresses
// hand over to another program, so a new tab would only be left empty.
bool OpensATab(CardForm form, std::string_view url) {
  return form == CardForm::kTemplate ||
         !(StartsWithNoCase(url, "mailto:") || StartsWithNoCase(url, "tel:"));
}

void WriteCard(const Link& link, const Icon& icon, CardForm form, Buffer& out) {
  const bool standards = form == CardForm::kStandards;
  out.Append(standards ? kStandardsCardStart : kCardStart);
  out.AppendEscaped(link.URL);
  if (standards) {
    out.Append(kCardRel);
  } else {
    out.Append(kCardTitle);
    out.AppendEscaped(link.Name);
  }
  out.Append(OpensATab(form, link.URL) ? kCardTarget : kCardNoTarget);
  if (form == CardForm::kTemplate) {
    out.Append(kSvgImage);
    out.AppendEscaped(icon.Title);
    out.Append(kSvgImageFill);
  } else {
    out.Append(kSvgDecorationClass);
    if (catalogue::IsLineArt(icon.Slug)) out.Append(kLineArtClass);
    out.Append(kSvgDecoration);
  }
  out.Append(icon.Hex);
  out.Append(kCardPath);
  out.Append(icon.Path);
  out.Append(kCardLabel);
  out.AppendEscaped(link.Name);
  out.Append(kCardEnd);
}

// The bytes that WriteCard writes.
std::size_t CardSize(const Link& link, const Icon& icon, CardForm form) {
  std::size_t size = html::EscapedSize(link.URL) + html::EscapedSize(link.Name) +
                     (OpensATab(form, link.URL) ? kCardTarget : kCardNoTarget).size() +
                     icon.Hex.size() + kCardPath.size() + icon.Path.size() +
                     kCardLabel.size() + kCardEnd.size();
  if (form == CardForm::kTemplate) {
    return size + kCardStart.size() + kCardTitle.size() + html::EscapedSize(link.Name) +
           kSvgImage.size() + html::EscapedSize(icon.Title) + kSvgImageFill.size();
  }
  return size + kStandardsCardStart.size() + kCardRel.size() +
         kSvgDecorationClass.size() +
         (catalogue::IsLineArt(icon.Slug) ? kLineArtClass.size() : 0) +
         kSvgDecoration.size();
}

// The cards of `links`, card i with the glyph `glyph(i)`, after a
// reservation of their bytes and `after` more, so that a page of any length
// is assembled without growing its buffer.
template <typename Glyph>
void WriteCards(const std::vector<Link>& links, Glyph glyph, CardForm form,
                std::size_t after, Buffer& out) {
  std::size_t size = out.size() + after;
  for (std::size_t i = 0; i < links.size(); ++i)
    size += CardSize(links[i], glyph(i), form);
  out.Reserve(size);
  for (std::size_t i = 0; i < links.size(); ++i) WriteCard(links[i], glyph(i), form, out);
}

// The title of a page whose block names neither a title nor a handle.
constexpr std::string_view kNoTitle = "Links";

// `path` (from its "/" on, without a query or fragment) with its "." and
// ".." segments worked out, as RFC 3986 says.
std::string WithoutDots(std::string_view path) {
  std::vector<std::string_view> kept;
  for (std::size_t from = 1; from <= path.size();) {
    std::size_t end = path.find('/', from);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(from, end - from);
    const bool last = end == path.size();
    if (segment == "." || segment == "..") {
      if (segment == ".." && !kept.empty()) kept.pop_back();
      if (last) kept.emplace_back();
    } else {
      kept.push_back(segment);
    }
    from = end + 1;
  }
  std::string out;
  for (std::string_view segment : kept) {
    out += '/';
    out += segment;
  }
  return out.empty() ? "/" : out;
}

// `address` made absolute against the page's own https address `base`
// (which IsPageAddress takes); as written when it has a scheme of its own
// or there is no base.
std::string Absolute(std::string_view address, std::string_view base) {
  if (base.empty() || !linkpage::IsRelativeAddress(address)) return std::string(address);
  address.remove_prefix(address.find_first_not_of(' '));  // as a browser does
  const std::size_t host = base.find("://") + 3;
  const std::size_t path = std::min(base.find_first_of("/?#", host), base.size());
  const std::string_view origin = base.substr(0, path);
  if (address.starts_with("//"))
    return std::string(base.substr(0, host - 2)) + std::string(address);
  const std::size_t query = std::min(base.find_first_of("?#", path), base.size());
  std::string_view base_path = base.substr(path, query - path);
  if (address.starts_with('#')) {
    return std::string(base.substr(0, std::min(base.find('#'), base.size()))) +
           std::string(address);
  }
  if (address.starts_with('?'))
    return std::string(origin) + std::string(base_path) + std::string(address);
  const std::size_t tail = std::min(address.find_first_of("?#"), address.size());
  std::string merged;
  if (address.starts_with('/')) {
    merged = address.substr(0, tail);
  } else {
    if (base_path.empty()) base_path = "/";
    merged = std::string(base_path.substr(0, base_path.rfind('/') + 1)) +
             std::string(address.substr(0, tail));
  }
  return std::string(origin) + WithoutDots(merged) + std::string(address.substr(tail));
}

// The first character of `word` that can stand for it (no ASCII mark, no
// control), an ASCII letter in capitals; "" when it has none. Markup needs
// no escape in what it returns.
std::string InitialOf(std::string_view word) {
  for (std::size_t i = 0; i < word.size();) {
    char32_t cp;
    std::size_t len = linkpage::DecodeUtf8(word.substr(i), &cp);
    if (len == 0) return "";
    const bool ascii_mark =
        cp < 0x80 && !((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') ||
                       (cp >= 'A' && cp <= 'Z'));
    if (!ascii_mark && !linkpage::IsControlOrBidi(cp)) {
      std::string out(word.substr(i, len));
      if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
      return out;
    }
    i += len;
  }
  return "";
}

// The initials of `name`: those of its first and last words, or of its one
// word ("Ada Lovelace": "AL", "ada": "A").
std::string InitialsOf(std::string_view name) {
  std::vector<std::string> initials;
  for (std::size_t from = 0; from < name.size();) {
    std::size_t end = name.find(' ', from);
    if (end == std::string_view::npos) end = name.size();
    std::string initial = InitialOf(name.substr(from, end - from));
    if (!initial.empty()) initials.push_back(std::move(initial));
    from = end + 1;
  }
  if (initials.empty()) return "";
  return initials.size() == 1 ? initials[0] : initials.front() + initials.back();
}

// `text` percent-encoded for a data address: all but letters, digits and
// the few marks that an SVG's markup needs and an address keeps (a quote
// is encoded, so that the address needs no escape in an attribute).
std::string PercentEncoded(std::string_view text) {
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::string_view("-._~/=:,").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += "0123456789ABCDEF"[u >> 4];
      out += "0123456789ABCDEF"[u & 15];
    }
  }
  return out;
}

// "#rrggbb" of a colour of the theme in its light scheme.
std::string HexOf(std::string_view theme, std::string_view name) {
  return CssHex(SchemeColour(theme, "light", name));
}

// The shortcut icon of a page without an avatar: its initials on a circle,
// in the theme's light colours, as an SVG in a data address.
std::string InitialsIcon(std::string_view initials, std::string_view theme) {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 64'>"
      "<circle cx='32' cy='32' r='32' fill='" +
      HexOf(theme, "surface0") + "'/>";
  if (!initials.empty()) {
    svg +=
        "<text x='32' y='32' dy='.35em' text-anchor='middle' font-family='sans-serif' "
        "font-size='28' fill='" +
        HexOf(theme, "text") + "'>" + std::string(initials) + "</text>";
  }
  return "data:image/svg+xml," + PercentEncoded(svg + "</svg>");
}

// The owner and avatar of a page with a `page` block: only what the block
// gives, never the template's owner.
struct Owner {
  std::string_view Handle;  // without its "@"; empty when the block names none
  std::string_view Title, Description, URL;
  // The avatar's addresses, absolute against URL in the head; Image empty
  // when the block gives no avatar, and the page draws Initials instead.
  std::string Image, Icon, Srcset;  // Srcset empty for an avatar given as written
  std::string Initials;
};

Owner OwnerOf(const PageSettings& settings) {
  Owner owner;
  owner.Handle = settings.Handle;
  if (owner.Handle.starts_with('@')) owner.Handle.remove_prefix(1);
  owner.Title = !settings.Title.empty() ? std::string_view(settings.Title)
                : !owner.Handle.empty() ? owner.Handle
                                        : kNoTitle;
  owner.Description = settings.Description;
  owner.URL = settings.URL;
  if (!settings.Avatar.empty()) {
    owner.Image = owner.Icon = settings.Avatar;
  } else if (!settings.Gravatar.empty()) {
    // d=mp: Gravatar's neutral figure where the address has no picture.
    const std::string base = GravatarAddress(settings.Gravatar);
    owner.Image = base + "?s=125&d=mp";
    owner.Icon = base + "?s=16&d=mp";
    owner.Srcset = base + "?s=250&d=mp 2x";
  } else {
    owner.Initials = InitialsOf(settings.Title.empty() ? owner.Handle : settings.Title);
    owner.Icon = InitialsIcon(owner.Initials, settings.Theme);
  }
  return owner;
}

// `before`, `value` escaped, then `after`.
void AppendBetween(Buffer& out, std::string_view before, std::string_view value,
                   std::string_view after) {
  out.Append(before);
  out.AppendEscaped(value);
  out.Append(after);
}

// The footer's credits: each set drawn, linked to its home page and its
// licence, followed by the set's change note where its licence asks for one
// ("Font Awesome Free 7.3.1 (CC BY 4.0, modified)"), in the pieces between
// their values. No footer when the page draws no glyph.
constexpr std::string_view kFooterStart =
    "<footer class=\"mt-10 px-4 pb-10 text-sm text-center text-subtext1\">Icons: ";
constexpr std::string_view kCredit[] = {"<a class=\"underline\" href=\"",
                                        "\">",
                                        "</a> (<a class=\"underline\" href=\"",
                                        "\">",
                                        "</a>",
                                        ")"};
constexpr std::string_view kChangesSeparator = ", ";
constexpr std::string_view kCreditSeparator = ", ";
constexpr std::string_view kFooterEnd = "</footer>";

void WriteCredits(const std::vector<const catalogue::GlyphSet*>& sets, Buffer& out) {
  if (sets.empty()) return;
  out.Append(kFooterStart);
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (i > 0) out.Append(kCreditSeparator);
    out.Append(kCredit[0]);
    out.AppendEscaped(sets[i]->Home);
    out.Append(kCredit[1]);
    out.AppendEscaped(sets[i]->Name);
    out.Append(kCredit[2]);
    out.AppendEscaped(sets[i]->LicenceURL);
    out.Append(kCredit[3]);
    out.AppendEscaped(sets[i]->Licence);
    out.Append(kCredit[4]);
    if (!sets[i]->Changes.empty()) {
      out.Append(kChangesSeparator);
      out.AppendEscaped(sets[i]->Changes);
    }
    out.Append(kCredit[5]);
  }
  out.Append(kFooterEnd);
}

// The bytes that WriteCredits writes.
std::size_t CreditsSize(const std::vector<const catalogue::GlyphSet*>& sets) {
  if (sets.empty()) return 0;
  std::size_t size = kFooterStart.size() + kFooterEnd.size() +
                     (sets.size() - 1) * kCreditSeparator.size();
  for (const catalogue::GlyphSet* set : sets) {
    for (std::string_view piece : kCredit) size += piece.size();
    size += html::EscapedSize(set->Home) + html::EscapedSize(set->Name) +
            html::EscapedSize(set->LicenceURL) + html::EscapedSize(set->Licence);
    if (!set->Changes.empty())
      size += kChangesSeparator.size() + html::EscapedSize(set->Changes);
  }
  return size;
}

constexpr std::string_view kNavEnd = "</nav>";
constexpr std::string_view kPageBodyEnd = "</body>";
constexpr std::string_view kPageEnd = "</html>";

}  // namespace

Component head() {
  return Component([](const Context&, Buffer& out) {
    out.Append(
        "<head><title>velkaroth</title><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, "
        "initial-scale=1.0\"><link rel=\"shortcut icon\" href=\"");
    out.Append(kAvatar);
    out.Append(
        "?s=16\"><meta name=\"author\" content=\"velkaroth\">"
        "<link rel=\"stylesheet\" href=\"styles.css\"></head>");
    return Status::Ok();
  });
}

Component body(const std::vector<Link>& links) {
  return Component([&links](const Context&, Buffer& out) {
    out.Append(
        "<body class=\"latte dark:mocha bg-base\">"
        "<header class=\"relative w-full pt-16 pb-10\">"
        "<img class=\"mx-auto rounded-full\" alt=\"avatar\" src=\"");
    out.Append(kAvatar);
    out.Append(
        "?s=125\"><p class=\"mt-2 text-xl text-center "
        "text-lavender\">@velkaroth</p></header>"
        "<nav class=\"relative max-w-screen-sm mx-auto\">");
    // One lookup a card for both passes, each glyph kept as its row's
    // address rather than a copy, which for a long list would be megabytes.
    std::vector<const Icon*> rows(links.size());
    for (std::size_t i = 0; i < links.size(); ++i)
      rows[i] = catalogue::Icons.Row(links[i].IconName);
    WriteCards(
        links, [&rows](std::size_t i) { return rows[i] ? *rows[i] : Icon{}; },
        CardForm::kTemplate, kBodyEnd.size(), out);
    out.Append(kBodyEnd);
    return Status::Ok();
  });
}

Component index(const std::vector<Link>& links) {
  return Component([&links](const Context& ctx, Buffer& out) {
    Status status = head().Render(ctx, out);
    if (!status.ok()) return status;
    return body(links).Render(ctx, out);
  });
}

Drawing Draw(const std::vector<Link>& links) {
  std::span<const catalogue::GlyphSet> sets = catalogue::GlyphSets();
  const auto symbol_set = std::find_if(sets.begin(), sets.end(),
                                       [](const auto& set) { return set.Key == "fa"; });
  std::vector<bool> drawn(sets.size());
  Drawing drawing;
  drawing.Glyphs.reserve(links.size());
  for (const Link& link : links) {
    Icon icon = link.Icon();
    const catalogue::GlyphSet* set = nullptr;
    if (!icon.Slug.empty()) {
      set = catalogue::GlyphSetOf(icon.Slug);
    } else if (const Icon* brand = catalogue::FindPageBrand(link.IconName)) {
      icon = *brand;
      set = catalogue::GlyphSetOf(brand->Slug);
    } else if (const Icon* symbol = catalogue::FindSymbol(link.IconName)) {
      icon = *symbol;
      set = symbol_set == sets.end() ? nullptr : &*symbol_set;
    } else {
      drawing.Glyphs.emplace_back();  // nothing drawn
      continue;
    }
    if (set) drawn[set - sets.data()] = true;
    drawing.Hexes.push_back(icon.Hex);
    drawing.Glyphs.push_back(icon);
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    if (drawn[i]) drawing.Sets.push_back(&sets[i]);
  }
  return drawing;
}

std::string GravatarAddress(std::string_view email) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  std::size_t first = email.find_first_not_of(kBlanks);
  email = first == std::string_view::npos
              ? std::string_view()
              : email.substr(first, email.find_last_not_of(kBlanks) + 1 - first);
  std::string lower(email);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, lower.size(), reinterpret_cast<const std::uint8_t*>(lower.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  std::string address = "https://gravatar.com/avatar/";
  for (std::uint8_t byte : digest) {
    address += "0123456789abcdef"[byte >> 4];
    address += "0123456789abcdef"[byte & 15];
  }
  return address;
}

namespace {

// The standards page's head.
void WriteHead(const Owner& owner, Buffer& out) {
  AppendBetween(out, "<head><title>", owner.Title,
                "</title><meta charset=\"utf-8\"><meta name=\"viewport\" "
                "content=\"width=device-width, initial-scale=1.0\">");
  if (!owner.Description.empty()) {
    AppendBetween(out, "<meta name=\"description\" content=\"", owner.Description, "\">");
  }
  if (!owner.URL.empty())
    AppendBetween(out, "<link rel=\"canonical\" href=\"", owner.URL, "\">");
  AppendBetween(out, "<meta property=\"og:title\" content=\"", owner.Title, "\">");
  if (!owner.Description.empty()) {
    AppendBetween(out, "<meta property=\"og:description\" content=\"", owner.Description,
                  "\">");
  }
  if (!owner.URL.empty())
    AppendBetween(out, "<meta property=\"og:url\" content=\"", owner.URL, "\">");
  if (!owner.Image.empty()) {
    AppendBetween(out, "<meta property=\"og:image\" content=\"",
                  Absolute(owner.Image, owner.URL), "\">");
  }
  out.Append("<meta property=\"og:type\" content=\"profile\">");
  AppendBetween(out, "<link rel=\"shortcut icon\" href=\"",
                Absolute(owner.Icon, owner.URL), "\">");
  if (!owner.Handle.empty())
    AppendBetween(out, "<meta name=\"author\" content=\"", owner.Handle, "\">");
  out.Append("<link rel=\"stylesheet\" href=\"styles.css\"></head>");
}

// The standards page's body, for `links` as `drawing` draws them.
void WriteBody(const Owner& owner, const std::vector<Link>& links, const Drawing& drawing,
               Buffer& out) {
  const std::string_view name = owner.Handle.empty() ? owner.Title : owner.Handle;
  out.Append(
      "<body class=\"latte dark:mocha bg-base\">"
      "<header class=\"relative w-full pt-8 pb-2 sm:pt-16 sm:pb-10\">");
  if (owner.Image.empty()) {
    AppendBetween(out,
                  "<svg class=\"mx-auto rounded-full avatar w-24 h-24 sm:w-[125px] "
                  "sm:h-[125px]\" "
                  "role=\"img\" "
                  "aria-label=\"",
                  name,
                  "\" width=\"125\" height=\"125\" viewBox=\"0 0 125 125\">"
                  "<circle cx=\"62.5\" cy=\"62.5\" r=\"62.5\"></circle>");
    if (!owner.Initials.empty()) {
      AppendBetween(out,
                    "<text x=\"62.5\" y=\"62.5\" dy=\".35em\" text-anchor=\"middle\" "
                    "font-size=\"50\">",
                    owner.Initials, "</text>");
    }
    out.Append("</svg>");
  } else {
    AppendBetween(out,
                  "<img class=\"mx-auto rounded-full avatar w-24 sm:w-[125px]\" alt=\"",
                  name, "\" src=\"");
    out.AppendEscaped(owner.Image);
    if (!owner.Srcset.empty()) AppendBetween(out, "\" srcset=\"", owner.Srcset, "");
    out.Append("\" width=\"125\" height=\"125\">");
  }
  if (!owner.Handle.empty()) {
    AppendBetween(out, "<p class=\"mt-2 text-xl text-center text-lavender\">@",
                  owner.Handle, "</p>");
  }
  if (!owner.Description.empty()) {
    AppendBetween(out, "<p class=\"mt-2 px-4 text-center text-subtext1\">",
                  owner.Description, "</p>");
  }
  out.Append("</header><nav class=\"relative max-w-screen-sm mx-auto\">");
  // The reservation covers the rest of the page, the end tag that page
  // writes after the body included.
  WriteCards(
      links, [&drawing](std::size_t i) -> const Icon& { return drawing.Glyphs[i]; },
      CardForm::kStandards,
      kNavEnd.size() + CreditsSize(drawing.Sets) + kPageBodyEnd.size() + kPageEnd.size(),
      out);
  out.Append(kNavEnd);
  WriteCredits(drawing.Sets, out);
  out.Append(kPageBodyEnd);
}

}  // namespace

Component page(const PageSettings& settings, const std::vector<Link>& links,
               const Drawing& drawing) {
  return Component([&settings, &links, &drawing](const Context&, Buffer& out) {
    if (settings.Lang.empty()) {
      out.Append("<!DOCTYPE html><html>");
    } else {
      AppendBetween(out, "<!DOCTYPE html><html lang=\"", settings.Lang, "\">");
    }
    const Owner owner = OwnerOf(settings);
    WriteHead(owner, out);
    WriteBody(owner, links, drawing, out);
    out.Append(kPageEnd);
    return Status::Ok();
  });
}

}  // namespace site
