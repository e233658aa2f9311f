"""The run journal: a program killed with SIGKILL (after laps, while suspended, with a save dialog
open) is started again, offers its windows back and shows them as they were; declining discards
them, and damaged journals are reported without stopping the start."""

import os
import signal
import unittest

from kronlet_harness import WINDOW_TIMEOUT, Kronlet, SystemTestCase, is_red_text, lap_row_bands, lap_rows, wait_for

# The private clipboard form of copied laps: the six texts of each row and its check mark.
LAPS_MIME_TYPE = "application/x-kronlet"


class JournalSteps:
    """Steps shared by the tests on the bare server and under a window manager."""

    # What the user sees, read through the program itself.

    def copied_laps(self, copy):
        """Every row of the active window as the copy command puts it on the clipboard."""
        copy.focus()
        self.desktop.clear_clipboard()
        self.desktop.key("ctrl+a", "ctrl+c")
        return wait_for(lambda: self.desktop.clipboard(LAPS_MIME_TYPE), WINDOW_TIMEOUT,
                        "the copied laps on the clipboard")

    def displays(self, copy):
        """The pixels of the elapsed and lap displays of the single measurement window."""
        (pair,) = self.pairs(copy, count=1)
        shot = self.desktop.shot()
        return [shot.crop(r) for r in pair]

    def kill(self, copy):
        os.kill(copy.proc.pid, signal.SIGKILL)
        copy.proc.wait(WINDOW_TIMEOUT)

    def restart(self, copy):
        """Starts the program again from the same folder, with the same state folder."""
        return self.start_copy_in(copy)

    def answer_restore_question(self, copy, keys):
        question = copy.wait_dialog()
        self.desktop.shot("question")
        self.desktop.focus(question)
        self.desktop.key(*keys)
        wait_for(lambda: copy.dialog() is None, WINDOW_TIMEOUT, "the restore question to close")
        copy.focus()

    def journals(self, copy):
        return sorted(n for n in os.listdir(copy.journal_folder) if n.endswith(".kjournal"))

    def run_laps(self, copy, laps):
        ((elapsed, _),) = self.pairs(copy, count=1)
        self.desktop.key("F5")
        self.wait_changing([elapsed], "the elapsed display after F5")
        expected = ["cyan"]
        for _ in range(laps):
            self.desktop.key("F6")
            expected.append("white" if expected[-1] == "cyan" else "cyan")
            self.wait_rows(copy, elapsed, expected)
        return elapsed, expected

    def assert_restored(self, copy, laps, rows):
        """The window came back stopped with the same rows (texts and check marks) as before."""
        copy.wait_title("Kronlet - ラップタイム1")
        ((elapsed, lap),) = self.pairs(copy, count=1)
        self.wait_rows(copy, elapsed, rows)
        self.assert_frozen([elapsed, lap], "the displays of the restored window")
        shot = self.desktop.shot("restored")
        # Only the rows: the bar above them says in red that the window was restored.
        red = sum(shot.count(band, is_red_text) for _, band in lap_row_bands(shot, self.list_area(copy, elapsed)))
        self.assertEqual(red, 0, f"a restored row is still drawn as running ({shot.path})")
        self.assertEqual(self.copied_laps(copy), laps)

    def killed_while_suspended_comes_back_with_the_frozen_displays(self):
        copy = self.start_copy()
        elapsed, rows = self.run_laps(copy, laps=2)
        self.desktop.key("F7")
        (pair,) = self.pairs(copy, count=1)
        self.assert_frozen(list(pair), "the displays after F7")
        frozen = self.displays(copy)
        laps = self.copied_laps(copy)
        self.kill(copy)

        again = self.restart(copy)
        self.answer_restore_question(again, ["Return"])
        self.assert_restored(again, laps, rows)
        self.assertEqual(self.displays(again), frozen, "the displays differ from the suspended ones")


class RunJournalTest(JournalSteps, SystemTestCase):

    def test_killed_during_a_run_comes_back_stopped_at_its_last_lap(self):
        copy = self.start_copy()
        copy.wait_title("Kronlet - ラップタイム1")
        elapsed, rows = self.run_laps(copy, laps=3)
        laps = self.copied_laps(copy)
        self.assertEqual(len(laps.splitlines()), 4, laps)
        # The journal reaches the disk within a moment of the lap.
        wait_for(lambda: self.journals(copy), WINDOW_TIMEOUT, "a journal in the state folder")
        self.assertEqual(os.stat(copy.journal_folder).st_mode & 0o777, 0o700)
        self.kill(copy)

        again = self.restart(copy)
        self.answer_restore_question(again, ["Return"])
        self.assert_restored(again, laps, rows)

    def test_killed_while_suspended_comes_back_with_the_frozen_displays(self):
        self.killed_while_suspended_comes_back_with_the_frozen_displays()

    def test_killed_with_the_save_dialog_open_loses_nothing(self):
        copy = self.start_copy()
        elapsed, rows = self.run_laps(copy, laps=2)
        self.desktop.key("F8")
        self.assert_frozen([elapsed], "the elapsed display after F8")
        shown = self.displays(copy)
        laps = self.copied_laps(copy)
        target = os.path.join(self.tmp, "saved.csv")
        self.desktop.key("ctrl+s")
        dialog = wait_for(lambda: copy.window_named("名前を付けて保存"), WINDOW_TIMEOUT, "the save dialog")
        self.desktop.focus(dialog)
        self.desktop.type(target)
        self.kill(copy)
        self.assertFalse(os.path.exists(target))

        again = self.restart(copy)
        self.answer_restore_question(again, ["Return"])
        self.assert_restored(again, laps, rows)
        self.assertEqual(self.displays(again), shown)

        # Saved now: the next start after a kill has nothing to offer. The save is in the journal
        # once its file has grown.
        # The killed program's journal goes once the restored window's own is on the disk.
        (name,) = wait_for(lambda: len(self.journals(again)) == 1 and self.journals(again), WINDOW_TIMEOUT,
                           "one journal in the state folder")
        journal = os.path.join(again.journal_folder, name)
        size = os.path.getsize(journal)
        self.desktop.key("ctrl+s")
        again.answer_dialog("名前を付けて保存", target)
        wait_for(lambda: os.path.exists(target), WINDOW_TIMEOUT, target)
        wait_for(lambda: os.path.getsize(journal) > size, WINDOW_TIMEOUT, "the save recorded in the journal")
        self.kill(again)
        third = self.restart(again)
        third.wait_title("Kronlet - ラップタイム1")
        self.pairs(third, count=1)
        self.assertIsNone(third.dialog())

    def test_declined_windows_and_damaged_journals_are_gone_at_the_next_start(self):
        copy = self.start_copy()
        self.run_laps(copy, laps=1)
        self.desktop.key("F8")
        wait_for(lambda: self.journals(copy), WINDOW_TIMEOUT, "a journal in the state folder")
        self.kill(copy)
        left = self.journals(copy)
        # A journal of another dead program, cut off in its header, and one of garbage.
        with open(os.path.join(copy.journal_folder, "0000000000000001-1.1.kjournal"), "wb") as f:
            f.write(b"KRONLET-JOUR")
        with open(os.path.join(copy.journal_folder, "0000000000000002-1.1.kjournal"), "wb") as f:
            f.write(os.urandom(4096))

        again = self.restart(copy)
        # 破棄する(&D): the windows go, a new first window opens as at any start.
        self.answer_restore_question(again, ["alt+d"])
        again.wait_title("Kronlet - ラップタイム1")
        ((elapsed, _),) = self.pairs(again, count=1)
        self.assertEqual(lap_rows(self.desktop.shot(), self.list_area(again, elapsed)), [])
        gone = set(left) | {"0000000000000001-1.1.kjournal", "0000000000000002-1.1.kjournal"}
        wait_for(lambda: not gone & set(self.journals(again)), WINDOW_TIMEOUT, "the old journals to go")

        # A clean end leaves nothing either: no question at the next start.
        self.desktop.key("ctrl+n")
        again.wait_title("Kronlet - ラップタイム2")
        again.stop()
        self.assertEqual(again.proc.returncode, 0)
        self.assertEqual(os.listdir(again.journal_folder), [])
        third = self.restart(again)
        third.wait_title("Kronlet - ラップタイム1")
        self.pairs(third, count=1)
        self.assertIsNone(third.dialog())

    def test_a_second_start_never_takes_the_journals_of_a_running_one(self):
        copy = self.start_copy()
        self.run_laps(copy, laps=1)
        (first,) = wait_for(lambda: self.journals(copy), WINDOW_TIMEOUT, "a journal in the state folder")
        # Another runtime folder: the two do not find each other and both run, with one state folder.
        other = Kronlet(self.desktop, copy.folder, self.new_runtime_dir(), copy.log_path)
        self.addCleanup(other.stop)
        other.proc = other.launch()
        # The second program's first window opens its own journal beside the first one's.
        wait_for(lambda: len(self.journals(copy)) == 2, WINDOW_TIMEOUT, "the second program's journal")
        self.assertIn(first, self.journals(copy))
        self.assertIsNone(other.proc.poll())
        shot = self.desktop.shot("second")
        dialogs = [w for w in self.desktop.visible_windows(".*") if self.desktop.is_transient(w)]
        self.assertEqual(dialogs, [], f"a dialog came up ({shot.path})")


class RunJournalUnderWindowManagerTest(JournalSteps, SystemTestCase):
    """Under a window manager, where the question is a managed dialog."""

    window_manager = "openbox"

    def test_killed_while_suspended_comes_back_with_the_frozen_displays(self):
        self.killed_while_suspended_comes_back_with_the_frozen_displays()

if __name__ == "__main__":
    unittest.main()
