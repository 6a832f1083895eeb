#include "icons/command.h"

#include <string_view>
#include <vector>

#include "base/quote.h"
#include "catalogue/catalogue.h"
#include "catalogue/symbols.h"
#include "icons/check.h"
#include "icons/finder.h"
#include "icons/gallery.h"
#include "icons/schema.h"
#include "list/link_file.h"
#include "main/read_link_file.h"

namespace icons {

namespace {

using linkpage::Status;

constexpr std::string_view kProgram = "linkpage-icons";
constexpr std::string_view kDefaultList = "links.yaml";
constexpr std::string_view kDefaultGallery = "icons.html";

constexpr std::string_view kHelp =
    "Usage: linkpage-icons COMMAND [ARGUMENT...]\n"
    "Find the catalogue key to write as the \"icon\" of a link in links.yaml.\n"
    "\n"
    "Commands:\n"
    "  search WORDS...  list the keys whose key or title matches WORDS, best\n"
    "                   first, one a line: key, title and #colour, separated\n"
    "                   by tabs; letter case and accents do not matter\n"
    "  check [FILE]     report each link of FILE (default links.yaml) whose\n"
    "                   icon key the catalogue lacks, with close keys, and\n"
    "                   each url that runs code and name that holds controls,\n"
    "                   and slips such as a misspelt key or a lost text\n"
    "  gallery [OUT]    write one HTML page with every glyph, its key and its\n"
    "                   title to OUT (default icons.html)\n"
    "  schema           print the JSON Schema of links.yaml, for editors\n"
    "\n"
    "Options:\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "  --         end of options: what follows is taken as it is\n"
    "\n"
    "Exit status: 0 on success; 1 when search finds nothing or check reports\n"
    "a link; 2 on a usage error, or when a file cannot be read, decoded or\n"
    "written (standard output included).\n";

Outcome UsageError(std::string_view message) {
  Outcome o;
  o.status = kFailed;
  o.err = std::string(kProgram) + ": " + std::string(message) + "\nTry '" +
          std::string(kProgram) + " --help' for more information.\n";
  return o;
}

Outcome Failure(const Status& status) {
  Outcome o;
  o.status = kFailed;
  o.err = status.message() + "\n";
  return o;
}

const Finder& TheFinder() {
  static const Finder* finder = new Finder(catalogue::Rows(), catalogue::Symbols());
  return *finder;
}

Outcome Search(std::span<const std::string> words) {
  Outcome o;
  for (const catalogue::Icon* icon : TheFinder().Search(words)) {
    o.out += icon->Slug;
    o.out += '\t';
    o.out += icon->Title;
    o.out += "\t#";
    o.out += icon->Hex;
    o.out += '\n';
  }
  o.status = o.out.empty() ? kNotFound : kFound;
  return o;
}

Outcome Check(const std::string& path) {
  const std::string shown = linkpage::ShownPath(path);  // no control reaches the terminal
  linkpage::LinkFile list;
  std::vector<linkpage::LinkLines> where;
  std::string bytes;  // read again for the slips
  Status status = linkpage::ReadLinkFile(path, shown, &list, &where, &bytes);
  if (!status.ok()) return Failure(status);

  CheckReport report =
      CheckList(TheFinder(), shown, bytes, list.Links, where, list.Page.has_value());
  Outcome o;
  o.out = std::move(report.text);
  o.status = report.unknown == 0 && report.warnings == 0 ? kOk : kNotFound;
  return o;
}

Outcome Gallery(const std::string& path, bool force) {
  Status status = WriteGallery(catalogue::Rows(), path, force, catalogue::Symbols());
  if (!status.ok()) return Failure(status);
  return Outcome();
}

}  // namespace

Outcome Run(std::span<const std::string> args) {
  // Options come anywhere before "--"; the rest are the command and its
  // operands.
  bool help = false;
  bool version = false;
  bool force = false;
  std::vector<std::string> operands;
  bool options_done = false;
  for (const std::string& arg : args) {
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--help") {
      help = true;
    } else if (!options_done && arg == "--version") {
      version = true;
    } else if (!options_done && arg == "--force") {
      force = true;
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + Quote(arg));
    } else {
      operands.push_back(arg);
    }
  }
  if (help) return Outcome{kOk, std::string(kHelp), ""};
  if (version) {
    return Outcome{kOk, std::string(kProgram) + " " + LINKPAGE_VERSION + "\n", ""};
  }
  if (operands.empty()) return UsageError("missing command");

  const std::string& command = operands[0];
  std::span<const std::string> rest = std::span(operands).subspan(1);
  if (force && command != "gallery") return UsageError("--force is for gallery only");
  if (command == "search") {
    if (rest.empty()) return UsageError("search needs at least one word");
    return Search(rest);
  }
  if (command == "check") {
    if (rest.size() > 1) return UsageError("check takes at most one FILE");
    return Check(rest.empty() ? std::string(kDefaultList) : rest[0]);
  }
  if (command == "gallery") {
    if (rest.size() > 1) return UsageError("gallery takes at most one OUT");
    return Gallery(rest.empty() ? std::string(kDefaultGallery) : rest[0], force);
  }
  if (command == "schema") {
    if (!rest.empty()) return UsageError("schema takes no argument");
    return Outcome{kOk, LinkListSchema(catalogue::Rows(), catalogue::Symbols()), ""};
  }
  return UsageError("unknown command " + Quote(command));
}

}  // namespace icons
