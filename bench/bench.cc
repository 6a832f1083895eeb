// Benchmarks of the run's parts: decoding link lists, rendering the page,
// building the catalogue at start-up and one lookup, beside the floor that
// the YAML reader stands on (the parser's event stream alone).
//
// Figures only; nothing here passes or fails on time. See BENCHMARKS.md.
#include <benchmark/benchmark.h>
#ifdef LINKPAGE_BENCH_LIBFYAML
#include <libfyaml.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/link_lists.h"
#include "catalogue/catalogue.h"
#include "html/html.h"
#include "list/link.h"
#include "list/link_file.h"
#include "site/page.h"
#include "yaml/document.h"
#include "yaml/input.h"
#include "yaml/parser.h"

namespace {

// The sizes measured: a typical page, a long one, and one far beyond it.
constexpr std::int64_t kSizes[] = {10, 1000, 100000};

// One text and one list per size, made once for the whole binary.
const std::string& YamlOf(std::size_t count) {
  static std::map<std::size_t, std::string> texts;
  auto [it, fresh] = texts.try_emplace(count);
  if (fresh) it->second = bench::LinkListYaml(count);
  return it->second;
}

const std::vector<linkpage::Link>& LinksOf(std::size_t count) {
  static std::map<std::size_t, std::vector<linkpage::Link>> lists;
  auto [it, fresh] = lists.try_emplace(count);
  if (fresh) it->second = bench::LinkList(count);
  return it->second;
}

// A writer that takes every byte and keeps none, so that rendering is timed
// without the file system; it counts what it was given.
class CountingWriter final : public html::Writer {
 public:
  html::WriteResult Write(std::string_view bytes) override {
    bytes_ += bytes.size();
    ++writes_;
    benchmark::DoNotOptimize(bytes.data());
    return {bytes.size(), linkpage::Status::Ok()};
  }
  std::size_t bytes() const { return bytes_; }
  std::size_t writes() const { return writes_; }

 private:
  std::size_t bytes_ = 0;
  std::size_t writes_ = 0;
};

// Decoding: the whole links.yaml text, as read from the file, into a fresh
// LinkFile, which is freed again inside the timing as the run frees it.
void BM_Decode(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string& text = YamlOf(count);
  {
    linkpage::LinkFile check;
    linkpage::Status status = linkpage::DecodeLinkFile(text, "links.yaml", &check);
    if (!status.ok()) {
      state.SkipWithError(("decoding fails: " + status.message()).c_str());
      return;
    }
    if (check.Links != LinksOf(count)) {
      state.SkipWithError("decoding gives other links than the generator's");
      return;
    }
  }
  for (auto _ : state) {
    linkpage::LinkFile list;
    linkpage::Status status = linkpage::DecodeLinkFile(text, "links.yaml", &list);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(list.Links.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["input_bytes"] = static_cast<double>(text.size());
}

// The reader's floor: the same text only run through the parser's event
// stream (the input check aside), every event taken, nothing composed or
// decoded.
void BM_ParserFloor(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string& text = YamlOf(count);
  std::size_t events = 0;
  for (auto _ : state) {
    linkpage::yaml::Parser parser(text, linkpage::yaml::Limits());
    linkpage::yaml::Event event;
    events = 0;
    while (true) {
      if (!parser.Next(&event)) {
        state.SkipWithError("the parser reports an error in the text");
        return;
      }
      ++events;
      if (event.type == linkpage::yaml::EventType::kStreamEnd) break;
    }
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["input_bytes"] = static_cast<double>(text.size());
  state.counters["events"] = static_cast<double>(events);
}

#ifdef LINKPAGE_BENCH_LIBFYAML
// For comparison, where libfyaml is installed: its event stream over the
// same text, every event taken and freed.
void BM_LibfyamlFloor(benchmark::State& state) {
  const std::string& text = YamlOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    fy_parse_cfg cfg{};
    cfg.flags = static_cast<fy_parse_cfg_flags>(FYPCF_QUIET | FYPCF_ALLOW_DUPLICATE_KEYS);
    fy_parser* parser = fy_parser_create(&cfg);
    if (parser == nullptr ||
        fy_parser_set_string(parser, text.data(), text.size()) != 0) {
      state.SkipWithError("libfyaml does not take the text");
      fy_parser_destroy(parser);
      return;
    }
    std::size_t events = 0;
    while (fy_event* event = fy_parser_parse(parser)) {
      ++events;
      fy_parser_event_free(parser, event);
    }
    fy_parser_destroy(parser);
    benchmark::DoNotOptimize(events);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
#endif

// The reader's layers one by one: the input check that every byte passes
// before the parser sees it, and the whole read into a document tree (the
// check included) before any decoding.
void BM_InputCheck(benchmark::State& state) {
  const std::string& text = YamlOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string utf8;
    linkpage::Status status = linkpage::yaml::DecodeInput(text, "links.yaml", &utf8);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(utf8.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ReadDocument(benchmark::State& state) {
  const std::string& text = YamlOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::string transcoded;
    std::string_view checked;
    linkpage::Status status =
        linkpage::yaml::CheckInput(text, "links.yaml", &transcoded, &checked);
    linkpage::yaml::Document doc;
    if (status.ok()) status = linkpage::yaml::Read(checked, "links.yaml", &doc);
    if (!status.ok()) {
      state.SkipWithError(("reading fails: " + status.message()).c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["node_bytes"] = static_cast<double>(sizeof(linkpage::yaml::Node));
}

// Rendering as a run renders: the page component over the whole list into a
// writer that is not a buffer, so the page goes through one pooled buffer and
// leaves in one write. The pool keeps its buffer between iterations, so this
// is the steady state of a process that renders again and again.
// Renders the page once; false, with the benchmark marked failed, on an error.
bool RenderPage(benchmark::State& state, const std::vector<linkpage::Link>& links,
                std::size_t* page, std::size_t* writes) {
  CountingWriter out;
  linkpage::Status status = site::index(links).Render(html::Context(), out);
  if (!status.ok()) {
    state.SkipWithError(("rendering fails: " + status.message()).c_str());
    return false;
  }
  *page = out.bytes();
  *writes = out.writes();
  return true;
}

void BM_Render(benchmark::State& state) {
  const std::vector<linkpage::Link>& links =
      LinksOf(static_cast<std::size_t>(state.range(0)));
  std::size_t page = 0, writes = 0;
  for (auto _ : state) {
    if (!RenderPage(state, links, &page, &writes)) return;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page));
  state.counters["page_bytes"] = static_cast<double>(page);
  state.counters["writes"] = static_cast<double>(writes);
}

// The same with an empty pool before every rendering, as in the one
// rendering of a run: the buffer is new and grows as the page fills it.
void BM_RenderCold(benchmark::State& state) {
  const std::vector<linkpage::Link>& links =
      LinksOf(static_cast<std::size_t>(state.range(0)));
  std::size_t page = 0, writes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    while (html::PooledBuffers() > 0) html::TakeBuffer();  // freed at once
    state.ResumeTiming();
    if (!RenderPage(state, links, &page, &writes)) return;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page));
  state.counters["page_bytes"] = static_cast<double>(page);
}

// HTML escaping of every catalogue path in turn, the bulk of a page's bytes.
std::size_t AllPathBytes() {
  std::size_t n = 0;
  for (const catalogue::Icon* row : catalogue::Rows()) n += row->Path.size();
  return n;
}

void BM_EscapePaths(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const catalogue::Icon* row : catalogue::Rows())
      html::AppendEscaped(out, row->Path);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * AllPathBytes()));
}

// The catalogue's start-up build, done again: a table made with room for
// every row, then one insertion per row. The process never tears the table
// down, so neither does the figure.
// One lookup through Link.Icon, as a card makes it three times: a key that
// the catalogue holds, and one that it lacks.
void BM_Lookup(benchmark::State& state) {
  linkpage::Link link{"GitHub", "https://github.com/", "github"};
  for (auto _ : state) {
    catalogue::Icon icon = link.Icon();
    benchmark::DoNotOptimize(icon);
  }
  if (link.Icon().Slug != "github") state.SkipWithError("github is not in the catalogue");
}

void BM_LookupAbsent(benchmark::State& state) {
  linkpage::Link link{"GitHub", "https://github.com/", "GitHub"};
  for (auto _ : state) {
    catalogue::Icon icon = link.Icon();
    benchmark::DoNotOptimize(icon);
  }
}

// Every catalogue key in turn, so that the figure is an average over the
// table rather than one warm bucket.
void BM_LookupEveryKey(benchmark::State& state) {
  std::span<const catalogue::Icon* const> rows = catalogue::Rows();
  std::size_t i = 0;
  for (auto _ : state) {
    catalogue::Icon icon = catalogue::Icons.Lookup(rows[i]->Slug);
    benchmark::DoNotOptimize(icon);
    if (++i == rows.size()) i = 0;
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : kSizes) b->Arg(n);
  b->ArgName("links")->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Decode)->Apply(Sizes);
BENCHMARK(BM_ParserFloor)->Apply(Sizes);
#ifdef LINKPAGE_BENCH_LIBFYAML
BENCHMARK(BM_LibfyamlFloor)->Apply(Sizes);
#endif
BENCHMARK(BM_InputCheck)->Apply(Sizes);
BENCHMARK(BM_ReadDocument)->Apply(Sizes);
BENCHMARK(BM_Render)->Apply(Sizes);
BENCHMARK(BM_RenderCold)->Apply(Sizes);
BENCHMARK(BM_EscapePaths)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup);
BENCHMARK(BM_LookupAbsent);
BENCHMARK(BM_LookupEveryKey);

}  // namespace

BENCHMARK_MAIN();
