#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The dictionary checker finds each kind of bad line, names its line, and
passes a good source. Run: tst_checkdictionary.py PATH/TO/check-dictionary"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = None

GOOD = [
    "@version\t1\tA note.",
    "# Greetings",
    "سلام\tsalaam\tsalɑm\thello; peace",
    "خانه\tkhaana\txɑna\thouse",
    "منزل\tmanzel\tmanzɪl\thouse; home",
    "سه‌شنبه\tsayshamba\tseʃamba\tTuesday",
    "چهار\tchahaar\ttʃahɑr\tfour",
    "شیر\tsheer\tʃir\tmilk",
    "شیر\tshayr\tʃer\tlion",
    "خواهر\tkhaahar\txɑhar\tsister",
    "بادنجان رومی\tbaadenjaan-e roomee\tbɑdɪndʒɑnɪ rumi\ttomato",
    "بهار\tbahaar\tbahɑr\tspring; spring (season)",
    "چشمه\tchashma\ttʃaʃma\tspring#2; source",
    "خانه‌داری\tkhaanadaaree\txɑnadɑri\thousekeeping",
    "منزل گرفتن\tmanzel gereftan\tmanzɪl gɪrɪftan\tto take lodgings",
    "مرکز صحی\tmarkaz-e sehhee\tmarkazɪ sɪhhi\thealth centre; health center",
]
SHARED = "house\tsame sense on خانه and منزل\n"
EXCEPTIONS = "letters\tسه‌شنبه\tsayshamba\tits سه ends in the vowel ē\n"


class CheckDictionary(unittest.TestCase):
    def run_checker(self, lines, shared=SHARED, exceptions=EXCEPTIONS, words=None):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "words.tsv")
            with open(source, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            with open(os.path.join(folder, "shared-english.tsv"), "w", encoding="utf-8") as f:
                f.write(shared)
            with open(os.path.join(folder, "exceptions.tsv"), "w", encoding="utf-8") as f:
                f.write(exceptions)
            words = words or ["hello", "peace", "house", "home", "Tuesday", "four", "milk",
                              "lion", "sister", "tomato", "spring", "season", "source",
                              "housekeeping", "to", "take", "lodgings", "health", "centre",
                              "colour"]
            with open(os.path.join(folder, "words.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(words) + "\n")
            # The same words but for the British spellings, and the American ones.
            with open(os.path.join(folder, "american.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join([w for w in words if w not in ("centre", "colour")]
                                   + ["center", "color"]) + "\n")
            result = subprocess.run(
                [sys.executable, CHECKER, source, "--words", os.path.join(folder, "words.txt"),
                 "--american", os.path.join(folder, "american.txt")],
                capture_output=True, text=True, timeout=60)
            return result.returncode, result.stdout.replace(source, "words.tsv")

    def test_good_source_passes(self):
        status, output = self.run_checker(GOOD)
        self.assertEqual((status, output), (0, ""))

    def test_each_bad_line_is_named(self):
        # (what is wrong, the bad line, the check that must name it)
        cases = [
            ("IPA not made by the rules", "کتاب\tketaab\tkɪtab\tbook", "ipa"),
            ("IPA with a length mark", "کتاب\tketaab\tkɪtɑːb\tbook", "ipa"),
            ("capital in Glassman", "کتاب\tKetaab\tkɪtɑb\tbook", "glassman"),
            ("x in Glassman", "خانه\txaana\txɑna\thouse", "glassman"),
            ("diphthong written aw", "دوره\tdawra\tdawra\thouse", "glassman"),
            ("Arabic yeh", "کتابي\tketaabee\tkɪtɑbi\tbook", "persian"),
            ("Arabic kaf", "كتاب\tketaab\tkɪtɑb\tbook", "persian"),
            ("diacritic", "کِتاب\tketaab\tkɪtɑb\tbook", "persian"),
            ("tatweel", "کتـاب\tketaab\tkɪtɑb\tbook", "persian"),
            ("direction mark", "کتاب\u200f\tketaab\tkɪtɑb\tbook", "persian"),
            ("ZWNJ at the end", "کتاب\u200c\tketaab\tkɪtɑb\tbook", "persian"),
            ("word counts differ", "خدا حافظ\tkhodaahaafez\txʊdɑhɑfɪz\tgoodbye", "words"),
            ("a consonant without its letter", "کفش\tkaush\tkawʃ\tshoe", "letters"),
            ("n said before b", "انبار\tanbaar\tanbɑr\tstore", "letters"),
            ("a long vowel not written", "کتاب\tketab\tkɪtab\tbook", "letters"),
            ("misspelt English", "کتاب\tketaab\tkɪtɑb\tbok", "spelling"),
            ("only a sense marker", "سبک\tsabok\tsabʊk\tspring#3", "senses"),
            ("one text twice", "سبک\tsabok\tsabʊk\tsource; spring; spring#3", "senses"),
            ("English on two headwords by accident", "کتاب\tketaab\tkɪtɑb\tsister", "shared"),
            ("an American spelling without the British", "مرکز\tmarkaz\tmarkaz\tcenter",
             "spelling"),
            ("a British spelling without the American", "رنگ\trang\trang\tcolour",
             "spelling"),
            ("a part said otherwise than its headword", "منزل کردن\tmanzol kardan\tmanzʊl kardan\tto stay",
             "compound"),
            ("a part after a ZWNJ said otherwise", "خانه‌گک\tkhoonagak\txʊnagak\tsmall house",
             "compound"),
            ("z before a separate h read as zh", "اظهار\tezhaar\tɪʒɑr\tstatement",
             "letters"),
            ("two words joined after a joining letter",
             "منزلخانه\tmanzelkhaana\tmanzɪlxɑna\thouse", "zwnj"),
            ("a derived word said otherwise than its base", "منزلی\tmanzolee\tmanzʊli\thomely",
             "compound"),
        ]
        for what, line, check in cases:
            with self.subTest(what):
                status, output = self.run_checker(GOOD + [line])
                self.assertEqual(status, 1, output)
                self.assertIn("words.tsv:%d: %s:" % (len(GOOD) + 1, check), output)

    def test_lists_must_stay_true(self):
        cases = [
            ("unneeded exception", dict(exceptions=EXCEPTIONS + "ipa\tخانه\tkhaana\tnone\n"),
             "exceptions:"),
            ("shared text that is not shared", dict(shared=SHARED + "milk\tnot shared\n"),
             "'milk' is listed but stands on fewer than two headwords"),
        ]
        for what, lists, message in cases:
            with self.subTest(what):
                status, output = self.run_checker(GOOD, **lists)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)

    def test_exception_silences_only_its_line(self):
        lines = GOOD + ["سه\tsay\tse\tthree"]
        status, output = self.run_checker(lines, words=None)
        self.assertIn("words.tsv:%d: letters:" % len(lines), output)
        status, output = self.run_checker(
            lines, exceptions=EXCEPTIONS + "letters\tسه\tsay\tfinal ه is ē\n")
        self.assertNotIn("letters", output)


if __name__ == "__main__":
    CHECKER = sys.argv.pop(1)
    unittest.main()
