/*
 * Turns the program's arguments into an Outcome, that is, an exit status and the texts for the two
 * output streams. Dispatch sorts the arguments into options and operands, answers help and version
 * itself, and otherwise calls the function in the chosen command's table row. That function checks
 * the number of operands before it does any work, then searches, checks a list, writes the gallery
 * or builds the schema. Search and check share one Finder, built on first use. The tables stand
 * below the functions because their rows point at them.
 */
#include "icons/command.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/quote.h"
#include "catalogue/catalogue.h"
#include "catalogue/sources.h"
#include "catalogue/symbols.h"
#include "files/read_link_file.h"
#include "icons/check.h"
#include "icons/finder.h"
#include "icons/gallery.h"
#include "icons/schema.h"
#include "list/link_file.h"

namespace icons {

namespace {

using linkpage::Status;

// Used for usage errors and the version; the help text spells the name out itself, so a change has
// to be made in both places.
constexpr std::string_view kProgram = "linkpage-icons";
// The command table's help texts repeat this default and the next one in words, and must be
// changed along with them.
constexpr std::string_view kDefaultList = "links.yaml";
constexpr std::string_view kDefaultGallery = "icons.html";

// The help's lines of commands and their options begin their descriptions
// in this column.
constexpr size_t kHelpColumn = 19;

// "  NAME" padded to `width`, then two spaces and the lines of `help`, those
// after the first indented to line up.
void AppendRow(std::string_view name, size_t width, std::string_view help,
               std::string* out) {
  *out += "  ";
  *out += name;
  // A name too wide for its column gets a line to itself, and the help starts on the next line, at
  // the same column as elsewhere.
  if (name.size() > width) {
    *out += '\n';
    out->append(width + 4, ' ');
  } else {
    // The name is no longer than `width` here, so the unsigned subtraction cannot wrap. For "say
    // WORDS...", 12 characters at width 15, it adds 5 spaces, and the help begins after 19
    // characters.
    out->append(width + 2 - name.size(), ' ');
  }
  // Each turn copies one line of the help and ends it with a newline. An empty help runs no turn,
  // which would leave the row without its newline.
  for (size_t from = 0; from < help.size();) {
    size_t to = help.find('\n', from);
    if (to == std::string_view::npos) to = help.size();
    if (from > 0) out->append(width + 4, ' ');
    out->append(help.substr(from, to - from)).push_back('\n');
    from = to + 1;
  }
}

std::string Help(std::span<const Command> commands) {
  std::string out =
      "Usage: linkpage-icons COMMAND [ARGUMENT...]\n"
      "Find the catalogue key to write as the \"icon\" of a link in links.yaml.\n"
      "\n"
      "Commands:\n";
  // The column less the two spaces before a name and the two after it: 15, which "search WORDS..."
  // fills exactly.
  const size_t width = kHelpColumn - 4;
  for (const Command& c : commands) {
    std::string left(c.name);
    if (!c.operands.empty()) left.append(" ").append(c.operands);
    AppendRow(left, width, c.help, &out);
    for (const Option& o : c.options)
      AppendRow("  " + std::string(o.name), width, o.help, &out);
  }
  out += "\nOptions:\n";
  // The general options get a column of their own, as wide as the longest name.
  size_t option_width = 0;
  for (const Option& o : Options()) option_width = std::max(option_width, o.name.size());
  for (const Option& o : Options()) AppendRow(o.name, option_width, o.help, &out);
  out +=
      "\n"
      "Exit status: 0 on success; 1 when search finds nothing or check reports\n"
      "a link; 2 on a usage error, or when a file cannot be read, decoded or\n"
      "written (standard output included).\n";
  return out;
}

// For files that cannot be read or written. Unlike UsageError, it adds neither the program's name
// nor the hint about --help.
Outcome Failure(const Status& status) {
  Outcome o;
  o.status = kFailed;
  o.err = status.message() + "\n";
  return o;
}

const Finder& TheFinder() {
  // Built on the first call and deliberately left undeleted, so it stays valid up to the program's
  // end. Commands that do not call this, such as schema, do not pay for it.
  static const Finder* finder =
      new Finder(catalogue::Rows(), catalogue::Symbols(), catalogue::PageBrands());
  return *finder;
}

// The fourth field of a search result, after a tab, for a key that is not
// a catalogue row drawn with its brand's mark: "tile" for a row drawn as a
// letter tile, "symbol" and "page brand" for the keys that only a page with
// a `page` block draws. Empty for every other row.
std::string SearchMark(Finder::Kind kind, std::string_view key) {
  switch (kind) {
    case Finder::Kind::kSymbol:
      return "\tsymbol";
    case Finder::Kind::kPageBrand:
      return "\tpage brand";
    default: {
      // The set may be null, so it is tested before its key is read; a null set gives no mark.
      const catalogue::GlyphSet* set = catalogue::GlyphSetOf(key);
      return set && set->Key == catalogue::kTileSet ? "\ttile" : "";
    }
  }
}

Outcome Search(std::span<const std::string> words) {
  Outcome o;
  for (const catalogue::Icon* icon : TheFinder().Search(words)) {
    o.out += icon->Slug;
    o.out += '\t';
    o.out += icon->Title;
    o.out += "\t#";
    o.out += icon->Hex;
    o.out += SearchMark(TheFinder().KindOf(icon->Slug), icon->Slug);
    o.out += '\n';
  }
  // Each hit writes at least its tabs and a newline, so empty output means that nothing matched.
  o.status = o.out.empty() ? kNotFound : kOk;
  return o;
}

Outcome Check(const std::string& path) {
  // `path` opens the file; `shown` is the form that goes into messages and the report.
  const std::string shown = linkpage::ShownPath(path);  // no control reaches the terminal
  linkpage::LinkFile list;
  std::vector<linkpage::LinkLines> where;
  std::string bytes;  // read again for the slips
  Status status = linkpage::ReadLinkFile(path, shown, &list, &where, &bytes);
  if (!status.ok()) return Failure(status);

  // The directory of the list, for the check: "my/links.yaml" gives "my/", and "links.yaml" gives
  // ".". Keeping the slash makes "/links.yaml" give "/" and not an empty string.
  const std::size_t slash = path.rfind('/');
  CheckReport report = CheckList(
      TheFinder(), shown, bytes, list.Links, where, list.Page ? &*list.Page : nullptr,
      slash == std::string::npos ? "." : path.substr(0, slash + 1));
  Outcome o;
  o.out = std::move(report.text);
  // Warnings alone also give status 1, even when each key is known.
  o.status = report.unknown == 0 && report.warnings == 0 ? kOk : kNotFound;
  return o;
}

Outcome Gallery(const std::string& path, bool force) {
  Status status = WriteGallery(catalogue::Rows(), path, force, catalogue::Symbols(),
                               catalogue::PageBrands());
  if (!status.ok()) return Failure(status);
  // A default Outcome is success with no text, so a gallery that was written is reported by the
  // status alone.
  return Outcome();
}

constexpr std::string_view kForceOption = "--force";

Outcome RunSearch(const Invocation& in) {
  if (in.operands.empty()) return UsageError("search needs at least one word");
  return Search(in.operands);
}

Outcome RunCheck(const Invocation& in) {
  if (in.operands.size() > 1) return UsageError("check takes at most one FILE");
  // The operand is read only when there is one, as indexing an empty span is undefined.
  return Check(in.operands.empty() ? std::string(kDefaultList) : in.operands[0]);
}

Outcome RunGallery(const Invocation& in) {
  if (in.operands.size() > 1) return UsageError("gallery takes at most one OUT");
  return Gallery(in.operands.empty() ? std::string(kDefaultGallery) : in.operands[0],
                 in.Has(kForceOption));
}

Outcome RunSchema(const Invocation& in) {
  if (!in.operands.empty()) return UsageError("schema takes no argument");
  return Outcome{
      kOk,
      LinkListSchema(catalogue::Rows(), catalogue::Symbols(), catalogue::PageBrands()),
      ""};
}

constexpr Option kGalleryOptions[] = {
    {kForceOption, "let gallery replace a file that is not an earlier gallery",
     "replace OUT even when it is not a page that gallery\nwrote"},
};

constexpr Command kCommands[] = {
    {"search",
     "WORDS...",
     "list the keys that match WORDS",
     "list the keys whose key or title matches WORDS, best\n"
     "first, one a line: key, title, #colour and, where\n"
     "the key draws no brand's own mark, tile, symbol or\n"
     "page brand, separated by tabs; letter case and\n"
     "accents do not matter",
     {},
     RunSearch},
    {"check",
     "[FILE]",
     "report the unknown icon keys of a list",
     "report each link of FILE (default links.yaml) whose\n"
     "icon key the catalogue lacks, with close keys, and\n"
     "each url that runs code and name that holds controls,\n"
     "and slips such as a misspelt key or a lost text",
     {},
     RunCheck},
    {"gallery", "[OUT]", "write a page of every glyph",
     "write one HTML page with every glyph, its key and its\n"
     "title to OUT (default icons.html)",
     kGalleryOptions, RunGallery},
    {"schema",
     "",
     "print the JSON Schema of links.yaml",
     "print the JSON Schema of links.yaml, for editors",
     {},
     RunSchema},
};

constexpr std::string_view kHelpOption = "--help", kVersionOption = "--version",
                           kEndOfOptions = "--";

// Feeds the help only. Dispatch compares these names one by one, so a new row here would be listed
// but refused as unknown until Dispatch gets a branch for it.
constexpr Option kOptions[] = {
    {kHelpOption, "print the help and exit", "print this help and exit"},
    {kVersionOption, "print the version and exit", "print the version and exit"},
    {kEndOfOptions, "end of options", "end of options: what follows is taken as it is"},
};

}  // namespace

bool Invocation::Has(std::string_view option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

std::span<const Command> Commands() { return kCommands; }

std::span<const Option> Options() { return kOptions; }

Outcome UsageError(std::string_view message) {
  Outcome o;
  o.status = kFailed;
  o.err = std::string(kProgram) + ": " + std::string(message) + "\nTry '" +
          std::string(kProgram) + " --help' for more information.\n";
  return o;
}

Outcome Run(std::span<const std::string> args) { return Dispatch(Commands(), args); }

Outcome Dispatch(std::span<const Command> commands, std::span<const std::string> args) {
  auto find = [&](std::string_view name) -> const Command* {
    for (const Command& c : commands) {
      if (c.name == name) return &c;
    }
    return nullptr;
  };
  auto takes = [](const Command& c, std::string_view option) {
    for (const Option& o : c.options) {
      if (o.name == option) return true;
    }
    return false;
  };
  // Options come anywhere before "--"; the rest are the command and its
  // operands. An option of a command is known once the command is.
  bool help = false;
  bool version = false;
  // Holds the command's name first, then its operands. The Invocation passed on only views this
  // vector, so a command must not keep it after returning.
  std::vector<std::string> operands;
  std::vector<std::string_view> command_options;
  bool options_done = false;
  for (const std::string& arg : args) {
    // An empty argument and a lone "-" are operands. As `options_done` is tested first, a second
    // "--" is an operand too.
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
    } else if (arg == kEndOfOptions) {
      options_done = true;
    } else if (arg == kHelpOption) {
      help = true;
    } else if (arg == kVersionOption) {
      version = true;
    } else if (std::any_of(commands.begin(), commands.end(),
                           [&](const Command& c) { return takes(c, arg); })) {
      command_options.push_back(arg);
    } else {
      // Returns at once, so an unknown option wins even over a --help that follows it.
      return UsageError("unknown option " + Quote(arg));
    }
  }
  // Help comes before version and before any look at the operands, so it works with a missing or
  // misspelt command.
  if (help) return Outcome{kOk, Help(commands), ""};
  if (version) {
    return Outcome{kOk, std::string(kProgram) + " " + LINKPAGE_VERSION + "\n", ""};
  }
  if (operands.empty()) return UsageError("missing command");

  const Command* command = find(operands[0]);
  if (!command) return UsageError("unknown command " + Quote(operands[0]));
  for (std::string_view option : command_options) {
    if (takes(*command, option)) continue;
    // Cannot end up empty: the option was accepted above only because some command takes it.
    // "--force search x" gives "--force is for gallery only".
    std::string those;  // the commands that take it
    for (const Command& c : commands) {
      if (!takes(c, option)) continue;
      if (!those.empty()) those += " and ";
      those += c.name;
    }
    return UsageError(std::string(option) + " is for " + those + " only");
  }
  // There is at least one operand here, so leaving out the command's name is in range.
  return command->run(Invocation{std::span(operands).subspan(1), command_options});
}

}  // namespace icons
