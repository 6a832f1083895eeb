#!/usr/bin/python3
"""Every relative link of the documentation resolves, in the source and installed.

    packaging/docs_links_test.py SOURCE_DIR BUILD_DIR

Reads each Markdown file of SOURCE_DIR (README.md, BENCHMARKS.md, docs/ and
every other one of the tree) and each one that `cmake --install BUILD_DIR`
lays out under share/doc/linkpage of a scratch prefix. Each link and image
that names no scheme must name a file or folder that exists beside it, and
its #fragment, if any, a heading of the Markdown file it names (as GitHub
spells a heading's anchor). Prints each broken link as FILE: TARGET: WHY.
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import urllib.parse

from markdown_it import MarkdownIt

PARSER = MarkdownIt("commonmark").enable("table")
# Folders of the tree that hold other projects' files, not ours.
NOT_OURS = ("node_modules", "build")


def tokens(path):
    with open(path, encoding="utf-8") as f:
        return PARSER.parse(f.read())


def anchors(path):
    """The anchors of a Markdown file's headings, as GitHub makes them: lower
    case, punctuation dropped, spaces as hyphens, a repeat numbered."""
    out, seen = set(), {}
    stream = tokens(path)
    for i, token in enumerate(stream):
        if token.type != "heading_open":
            continue
        text = "".join(child.content for child in stream[i + 1].children
                       if child.type in ("text", "code_inline"))
        slug = re.sub(r"[^\w\- ]", "", text.strip().lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f"{slug}-{n}")
    return out


def targets(path):
    """The address of every link and image of a Markdown file."""
    for token in tokens(path):
        for child in token.children or []:
            if child.type == "link_open":
                yield child.attrs["href"]
            elif child.type == "image":
                yield child.attrs["src"]


def broken(path):
    """The broken relative links of one file, as (target, why)."""
    for target in targets(path):
        if re.match(r"[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("/"):
            continue
        name, _, fragment = urllib.parse.unquote(target).partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        if not os.path.exists(resolved):
            yield target, "no such file"
        elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
            yield target, f"no heading #{fragment}"


def markdown_files(top):
    out = []
    for folder, dirs, files in os.walk(top):
        dirs[:] = [d for d in dirs if d not in NOT_OURS and not d.startswith(".")]
        out += [os.path.join(folder, f) for f in files if f.endswith(".md")]
    return sorted(out)


def main():
    src, build = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                       check=True, stdout=subprocess.DEVNULL)
        doc = os.path.join(prefix, "share", "doc", "linkpage")
        installed = markdown_files(doc)
        if not installed:
            faults.append(f"{doc}: no Markdown file installed")
        for top, files in ((src, markdown_files(src)), (doc, installed)):
            for path in files:
                for target, why in broken(path):
                    faults.append(f"{os.path.relpath(path, top)}: {target}: {why}")
        for fault in faults:
            print(fault)
        print(f"{len(markdown_files(src))} files of the source and {len(installed)} installed: "
              f"{len(faults)} broken links")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
