#include "site/page.h"

#include "catalogue/icon.h"

namespace site {

namespace {

using html::Buffer;
using html::Component;
using html::Context;
using linkpage::Link;
using linkpage::Status;

void WriteCard(const Link& link, Buffer& out) {
  out.Append(
      "<a class=\"flex relative px-3 py-2 my-6 h-16 text-lg items-center "
      "justify-center text-text bg-surface0 cursor-pointer rounded "
      "border-solid border-2 border-overlay0 hover:bg-surface2 "
      "hover:border-lavender hover:text-blue transition\" href=\"");
  out.AppendEscaped(link.URL);
  out.Append("\" rel=\"me noopener noreferrer\" title=\"");
  out.AppendEscaped(link.Name);
  out.Append(
      "\" target=\"_blank\"><svg class=\"absolute left-5 w-10 h-10\" "
      "role=\"img\" viewBox=\"0 0 24 24\" "
      "xmlns=\"http://www.w3.org/2000/svg\"><title>");
  out.AppendEscaped(link.Icon().Title);
  out.Append("</title><path fill=\"");
  out.AppendEscaped(fill(link.Icon().Hex));
  out.Append("\" d=\"");
  out.AppendEscaped(link.Icon().Path);
  out.Append("\"></path></svg><span>");
  out.AppendEscaped(link.Name);
  out.Append("</span></a>");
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
    out.Append(
        "?s=125\"><p class=\"mt-2 text-xl text-center text-lavender\">");
    out.AppendEscaped("@");
    out.Append(
        "velkaroth</p></header>"
        "<nav class=\"relative max-w-screen-sm mx-auto\">");
    for (const Link& link : links) WriteCard(link, out);
    out.Append("</nav></body>");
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
