// The shell completions and the manual page of linkpage-icons name exactly
// the commands and options of its table (icons/command.h), with the table's
// summaries where a completion shows one. bash and fish are asked as they
// ask themselves; zsh, which completes only in a terminal, and the manual
// page are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "icons/command.h"
#include "tests/program.h"

namespace {

using icons::Command;
using icons::Commands;
using icons::Option;
using icons::Options;
using testing_e2e::ReadFile;
using testing_e2e::RunProgram;
using testing_e2e::TempDir;
using Names = std::set<std::string>;

const std::string kDir = LINKPAGE_COMPLETION_DIR;

Names CommandNames() {
  Names out;
  for (const Command& c : Commands()) out.emplace(c.name);
  return out;
}

// The options that stand anywhere, with "--" or without it.
Names GlobalOptions(bool with_end) {
  Names out;
  for (const Option& o : Options()) {
    if (with_end || o.name != "--") out.emplace(o.name);
  }
  return out;
}

Names OptionsOf(const Command& c) {
  Names out;
  for (const Option& o : c.options) out.emplace(o.name);
  return out;
}

Names Union(Names a, const Names& b) {
  a.insert(b.begin(), b.end());
  return a;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

std::string Capitalised(std::string_view s) {
  std::string out(s);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(out[0]));
  return out;
}

// What bash offers for the last of `words`, as bash-completion calls the
// function.
Names Bash(const std::vector<std::string>& words) {
  TempDir dir;
  std::vector<std::string> argv = {
      "bash",
      "-c",
      "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
      "_linkpage_icons; printf '%s\\n' \"${COMPREPLY[@]}\"",
      "bash",
      kDir + "/linkpage-icons.bash",
      "linkpage-icons"};
  argv.insert(argv.end(), words.begin(), words.end());
  testing_e2e::Outcome o = RunProgram(dir.path(), argv);
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> lines = Lines(o.out);
  return Names(lines.begin(), lines.end());
}

// What fish offers at the end of `line`, each "word<TAB>description".
std::vector<std::string> Fish(const std::string& line) {
  TempDir dir;
  const std::string program = LINKPAGE_ICONS_BIN;
  const std::string path =
      program.substr(0, program.rfind('/')) + ":" + std::getenv("PATH");
  testing_e2e::Outcome o = RunProgram(
      dir.path(),
      {"env", "PATH=" + path, "fish", "--no-config", "-c",
       "source '" + kDir + "/linkpage-icons.fish'; complete -C '" + line + "'"});
  EXPECT_EQ(o.status, 0) << o.err;
  std::vector<std::string> lines = Lines(o.out);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Every option of every command, which may come before the command too.
Names CommandOptions() {
  Names all;
  for (const Command& c : Commands()) all = Union(all, OptionsOf(c));
  return all;
}

TEST(CompletionNamesTest, BashOffersTheTablesCommandsAndOptions) {
  EXPECT_EQ(Bash({""}), CommandNames());
  EXPECT_EQ(Bash({"--"}), Union(GlobalOptions(true), CommandOptions()));
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bash({std::string(c.name), "--"}),
              Union(GlobalOptions(true), OptionsOf(c)));
  }
}

TEST(CompletionNamesTest, FishOffersTheTablesCommandsAndOptionsWithTheirSummaries) {
  auto lines = [](std::span<const Option> a, std::span<const Option> b = {}) {
    std::vector<std::string> out;
    for (std::span<const Option> options : {a, b}) {
      for (const Option& o : options) {
        if (o.name != "--")
          out.push_back(std::string(o.name) + "\t" + Capitalised(o.summary));
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<std::string> commands;
  for (const Command& c : Commands())
    commands.push_back(std::string(c.name) + "\t" + Capitalised(c.summary));
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(Fish("linkpage-icons "), commands);
  std::vector<Option> command_options;
  for (const Command& c : Commands())
    command_options.insert(command_options.end(), c.options.begin(), c.options.end());
  EXPECT_EQ(Fish("linkpage-icons --"), lines(Options(), command_options));
  for (const Command& c : Commands()) {
    SCOPED_TRACE(c.name);
    // Only the options: search offers catalogue keys too, none of which
    // begins with '-'.
    std::vector<std::string> offered =
        Fish("linkpage-icons " + std::string(c.name) + " --");
    std::erase_if(offered, [](const std::string& l) { return !l.starts_with("-"); });
    EXPECT_EQ(offered, lines(Options(), c.options));
  }
}

TEST(CompletionNamesTest, ZshNamesTheTablesCommandsAndOptionsWithTheirSummaries) {
  const std::string script = ReadFile(kDir + "/_linkpage-icons");
  // commands=( 'name:summary' ... )
  std::map<std::string, std::string> commands, want_commands;
  const size_t open = script.find("commands=(");
  ASSERT_NE(open, std::string::npos);
  const std::string block = script.substr(open, script.find(')', open) - open);
  const std::regex command_row("'([a-z]+):([^']*)'");
  for (std::sregex_iterator m(block.begin(), block.end(), command_row), end; m != end;
       ++m)
    commands[(*m)[1]] = (*m)[2];
  for (const Command& c : Commands()) want_commands[std::string(c.name)] = c.summary;
  EXPECT_EQ(commands, want_commands);

  // Every option as --name[summary], wherever it is offered.
  std::map<std::string, std::string> options, want_options;
  const std::regex option_row("(--[a-z][a-z-]*)\\[([^\\]]*)\\]");
  for (std::sregex_iterator m(script.begin(), script.end(), option_row), end; m != end;
       ++m)
    options[(*m)[1]] = (*m)[2];
  for (const Option& o : Options()) {
    if (o.name != "--") want_options[std::string(o.name)] = o.summary;
  }
  for (const Command& c : Commands()) {
    for (const Option& o : c.options) want_options[std::string(o.name)] = o.summary;
  }
  EXPECT_EQ(options, want_options);
}

TEST(CompletionNamesTest, TheManualPageNamesTheTablesCommandsAndOptions) {
  const std::string page = ReadFile(LINKPAGE_MANUAL_PAGE);
  const std::regex flag("Fl -([a-z-]*)");
  auto flags = [&](const std::string& text) {
    Names out;
    for (std::sregex_iterator m(text.begin(), text.end(), flag), end; m != end; ++m)
      out.insert("--" + (*m)[1].str());
    return out;
  };
  // SYNOPSIS: one ".Nm" line for each command with the options it takes,
  // and one for the options that stand anywhere.
  const size_t from = page.find(".Sh SYNOPSIS\n"), to = page.find("\n.Sh ", from + 1);
  ASSERT_NE(from, std::string::npos);
  std::vector<std::string> forms;
  std::istringstream synopsis(page.substr(from, to - from));
  for (std::string line; std::getline(synopsis, line);) {
    if (line == ".Nm") {
      forms.emplace_back();
    } else if (!forms.empty()) {
      forms.back() += line + "\n";
    }
  }
  std::vector<std::string> named;
  for (const std::string& form : forms) {
    const size_t cm = form.starts_with(".Cm ") ? 0 : form.find("\n.Cm ");
    if (cm == std::string::npos) {
      EXPECT_EQ(flags(form), GlobalOptions(false)) << form;
      continue;
    }
    const size_t at = cm == 0 ? 4 : cm + 5;
    const std::string name = form.substr(at, form.find_first_of(" \n", at) - at);
    named.push_back(name);
    for (const Command& c : Commands()) {
      if (c.name == name) {
        EXPECT_EQ(flags(form), OptionsOf(c)) << form;
      }
    }
  }
  std::vector<std::string> want;
  for (const Command& c : Commands()) want.emplace_back(c.name);
  EXPECT_EQ(named, want);

  // The list of commands, in the table's order.
  named.clear();
  const std::regex item("\n\\.It Cm ([a-z]+)");
  for (std::sregex_iterator m(page.begin(), page.end(), item), end; m != end; ++m)
    named.push_back((*m)[1]);
  EXPECT_EQ(named, want);

  // No option the table lacks, none it has left out.
  EXPECT_EQ(flags(page), Union(GlobalOptions(true), CommandOptions()));
}

}  // namespace
