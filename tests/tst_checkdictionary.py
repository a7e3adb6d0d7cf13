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
    "چشمه\tchashma\ttʃaʃma\tspring; source",
    "خانه‌داری\tkhaanadaaree\txɑnadɑri\thousekeeping",
    "منزل گرفتن\tmanzel gereftan\tmanzɪl gɪrɪftan\tto take lodgings; take lodgings",
    "مرکز صحی\tmarkaz-e sehhee\tmarkazɪ sɪhhi\thealth centre; health center",
    "رفتن\traftan\traftan\tto go; go; went (past of go); gone (past participle of go); "
    "to leave (go away); leave (go away); left (past and past participle of leave)",
    "درک کردن\tdark kardan\tdark kardan\tto realise; realise; to realize; realize",
    "کودک\tkoodak\tkudak\tchild; children (plural of child)",
]
SHARED = "house\tsame sense on خانه and منزل\n"
SENSES = "spring\tبهار\tseason\nspring\tچشمه\tsource of water\n"
EXCEPTIONS = "letters\tسه‌شنبه\tsayshamba\tits سه ends in the vowel ē\n"


class CheckDictionary(unittest.TestCase):
    def run_checker(self, lines, shared=SHARED, exceptions=EXCEPTIONS, senses=SENSES,
                    words=None):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "words.tsv")
            with open(source, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            with open(os.path.join(folder, "shared-english.tsv"), "w", encoding="utf-8") as f:
                f.write(shared)
            with open(os.path.join(folder, "exceptions.tsv"), "w", encoding="utf-8") as f:
                f.write(exceptions)
            with open(os.path.join(folder, "senses.tsv"), "w", encoding="utf-8") as f:
                f.write(senses)
            words = words or ["hello", "peace", "house", "home", "Tuesday", "four", "milk",
                              "lion", "sister", "tomato", "spring", "season", "source",
                              "housekeeping", "to", "take", "lodgings", "health", "centre",
                              "colour", "go", "went", "gone", "past", "participle", "of",
                              "leave", "realise", "child", "children", "plural", "book",
                              "light", "run", "hit", "set", "off", "away", "left", "and"]
            with open(os.path.join(folder, "words.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join(words) + "\n")
            # The same words but for the British spellings, and the American ones.
            with open(os.path.join(folder, "american.txt"), "w", encoding="utf-8") as f:
                f.write("\n".join([w for w in words if w not in ("centre", "colour", "realise")]
                                   + ["center", "color", "realize"]) + "\n")
            result = subprocess.run(
                [sys.executable, CHECKER, source, "--words", os.path.join(folder, "words.txt"),
                 "--american", os.path.join(folder, "american.txt")],
                capture_output=True, text=True, timeout=60)
            return result.returncode, result.stdout.replace(source, "words.tsv")

    def test_good_source_passes(self):
        status, output = self.run_checker(GOOD)
        self.assertEqual((status, output), (0, ""))

    def test_each_bad_line_is_named(self):
        # (what is wrong, the bad line, the check that must name it[, the lists])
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
            ("a sense marker", "سبک\tsabok\tsabʊk\tlight#2; not heavy", "marker"),
            ("one text twice", "سبک\tsabok\tsabʊk\tsource; light; light", "senses"),
            ("a verb without its bare form", "دویدن\tdaweedan\tdawidan\tto run", "bare"),
            ("the bare form before the verb", "دویدن\tdaweedan\tdawidan\trun; to run", "bare"),
            ("an irregular form without its word", "کتاب\tketaab\tkɪtɑb\tbook; went (past of go)",
             "irregular"),
            ("a form that is not irregular", "زدن\tzadan\tzadan\tto hit; hit; hit (past of hit)",
             "irregular"),
            ("a text with several senses, this one not in senses.tsv",
             "کتاب\tketaab\tkɪtɑb\tbook; spring", "senses"),
            ("a sense in senses.tsv that nothing tells apart", "سبک\tsabok\tsabʊk\tspring",
             "senses", dict(senses=SENSES + "spring\tسبک\tjump\n")),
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
        for what, line, check, *lists in cases:
            with self.subTest(what):
                status, output = self.run_checker(GOOD + [line], **(lists[0] if lists else {}))
                self.assertEqual(status, 1, output)
                self.assertIn("words.tsv:%d: %s:" % (len(GOOD) + 1, check), output)

    def test_lists_must_stay_true(self):
        cases = [
            ("unneeded exception", dict(exceptions=EXCEPTIONS + "ipa\tخانه\tkhaana\tnone\n"),
             "exceptions:"),
            ("shared text that is not shared", dict(shared=SHARED + "milk\tnot shared\n"),
             "'milk' is listed but stands on fewer than two headwords"),
            ("shared text that is a bare verb form", dict(shared=SHARED + "go\tnot shared\n"),
             "'go' is listed but stands on fewer than two headwords"),
            ("a sense on a headword that does not give the text",
             dict(senses=SENSES + "spring\tخانه\thome\n"),
             "'spring'\tخانه is listed in senses.tsv but خانه does not give it"),
            ("a sense of a text on one headword", dict(senses=SENSES + "milk\tشیر\tdrink\n"),
             "'milk'\tشیر is listed in senses.tsv but the text stands on no other headword"),
            ("a text both shared and of several senses",
             dict(shared=SHARED + "spring\tone sense\n"),
             "'spring' is listed in shared-english.tsv as one sense and in senses.tsv"),
        ]
        for what, lists, message in cases:
            with self.subTest(what):
                status, output = self.run_checker(GOOD, **lists)
                self.assertEqual(status, 1, output)
                self.assertIn(message, output)

    def test_forms_follow_the_sense_of_their_text(self):
        # "to go" shares its sense on two headwords, so its bare form and the
        # irregular forms need no list row of their own on either.
        lines = GOOD + ["روان شدن\trawaan shodan\trawɑn ʃʊdan\tto go; go; went (past of go); "
                        "to set off; set off"]
        status, output = self.run_checker(lines, shared=SHARED + "to go\tone sense\n")
        self.assertEqual((status, output), (0, ""))
        status, output = self.run_checker(lines)
        self.assertIn("words.tsv:%d: shared: 'to go' stands on" % len(lines), output)
        self.assertNotIn("'go' stands on", output)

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
