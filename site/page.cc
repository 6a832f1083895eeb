#include "site/page.h"

#include "catalogue/icon.h"

namespace site {

namespace {

using html::Buffer;
using html::Component;
using html::Context;
using linkpage::Link;
using linkpage::Status;

constexpr std::string_view kBodyEnd = "</nav></body>";

// The fixed text of a card, in the pieces between its six values.
constexpr std::string_view kCard[] = {
    "<a class=\"flex relative px-3 py-2 my-6 h-16 text-lg items-center "
    "justify-center text-text bg-surface0 cursor-pointer rounded "
    "border-solid border-2 border-overlay0 hover:bg-surface2 "
    "hover:border-lavender hover:text-blue transition\" href=\"",
    "\" rel=\"me noopener noreferrer\" title=\"",
    "\" target=\"_blank\"><svg class=\"absolute left-5 w-10 h-10\" "
    "role=\"img\" viewBox=\"0 0 24 24\" "
    "xmlns=\"http://www.w3.org/2000/svg\"><title>",
    "</title><path fill=\"",
    "\" d=\"",
    "\"></path></svg><span>",
    "</span></a>",
};

constexpr std::size_t CardFixedSize() {
  std::size_t size = 0;
  for (std::string_view piece : kCard) size += piece.size();
  return size;
}

void WriteCard(const Link& link, Buffer& out) {
  out.Append(kCard[0]);
  out.AppendEscaped(link.URL);
  out.Append(kCard[1]);
  out.AppendEscaped(link.Name);
  out.Append(kCard[2]);
  out.AppendEscaped(link.Icon().Title);
  out.Append(kCard[3]);
  out.AppendEscaped(fill(link.Icon().Hex));
  out.Append(kCard[4]);
  out.AppendEscaped(link.Icon().Path);
  out.Append(kCard[5]);
  out.AppendEscaped(link.Name);
  out.Append(kCard[6]);
}

// The bytes that the cards of `links` take, so that a page of any length is
// assembled without growing its buffer.
std::size_t CardsSize(const std::vector<Link>& links) {
  std::size_t size = 0;
  for (const Link& link : links) {
    catalogue::Icon icon = link.Icon();
    size += CardFixedSize() + html::EscapedSize(link.URL) +
            2 * html::EscapedSize(link.Name) + html::EscapedSize(icon.Title) +
            html::EscapedSize(fill(icon.Hex)) + html::EscapedSize(icon.Path);
  }
  return size;
}

}  // namespace

std::string fill(std::string_view hex) {
  std::string value = "#";
  value += hex;
  return value;
}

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
    out.Append("?s=125\"><p class=\"mt-2 text-xl text-center text-lavender\">");
    out.AppendEscaped("@");
    out.Append(
        "velkaroth</p></header>"
        "<nav class=\"relative max-w-screen-sm mx-auto\">");
    out.Reserve(out.size() + CardsSize(links) + kBodyEnd.size());
    for (const Link& link : links) WriteCard(link, out);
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

}  // namespace site
