#!/usr/bin/env python3
"""The gallery's search field, in a real browser.

Writes the gallery with linkpage-icons, opens it in headless chromium with a
search in the page address ("icons.html#words" fills the field), and reads
back which tiles the page's script left shown.

usage: gallery_browser_test.py LINKPAGE_ICONS CHROMIUM
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

ICONS, CHROMIUM = sys.argv[1], sys.argv[2]
TILE = re.compile(r'<figure data-search="([^"]*)"( hidden="")?>.*?<code>([^<]*)</code>', re.S)
COUNTER = re.compile(r'<p id="n">([^<]*)</p>')


class GalleryInTheBrowser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="linkpage-gallery-")
        subprocess.run([ICONS, "gallery"], cwd=cls.work.name, check=True)
        cls.page = os.path.join(cls.work.name, "icons.html")

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def shown(self, query):
        """The keys of the tiles left shown for `query`, and the counter."""
        url = "file://" + self.page + "#" + urllib.parse.quote(query)
        args = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
                "--user-data-dir=" + os.path.join(self.work.name, "profile"),
                "--dump-dom", url]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        dom = subprocess.run(args, check=True, capture_output=True, text=True).stdout
        tiles = TILE.findall(dom)
        self.assertEqual(len(tiles), 2950, "every tile is in the page")
        counter = COUNTER.search(dom)
        self.assertIsNotNone(counter, "the script ran")
        return [key for _, hidden, key in tiles if not hidden], counter.group(1)

    def test_an_empty_field_shows_every_tile(self):
        shown, counter = self.shown("")
        self.assertEqual(len(shown), 2950)
        self.assertEqual(counter, "2950 of 2950")

    def test_case_accents_and_marks_are_folded(self):
        for query, key in [("Citro\u00ebn", "citroen"), ("\u0160KODA", "skoda"),
                           ("CITROEN", "citroen"), ("nodejs", "nodedotjs"),
                           ("Node.js", "nodedotjs"), ("AT&T", "atandt"),
                           ("l'\u00c9quipe", "lequipe")]:
            with self.subTest(query=query):
                shown, counter = self.shown(query)
                self.assertIn(key, shown)
                self.assertEqual(counter, "%d of 2950" % len(shown))

    def test_every_word_must_occur(self):
        shown, _ = self.shown("google  drive")
        self.assertIn("googledrive", shown)
        self.assertNotIn("google", shown)
        self.assertNotIn("onedrive", shown)

    def test_nothing_matches_an_unknown_word(self):
        shown, counter = self.shown("zzqqxx")
        self.assertEqual(shown, [])
        self.assertEqual(counter, "0 of 2950")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
