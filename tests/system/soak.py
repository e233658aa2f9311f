#!/usr/bin/python3
"""A soak under random use: drives the real program under a private Xvfb with random real input for
a given time, then kills it with SIGKILL and checks that the restart restores what was shown.

Input: the keys of the measurement commands (start, lap, suspend, stop), the all-window commands,
new, closed and switched windows, CSV saves and opens through the file dialogs, copies and pastes,
added, renamed and deleted laps and lap corrections. Any other dialog that comes up is answered
with its default button.

Checks, failing with status 1:
- the program stays alive;
- it stays responsive: every few seconds a new window is opened and the main window's title must
  change within 2 s;
- its resident memory (VmRSS) grows by less than 5 MB from the end of the first minute to the end
  (both read with every window closed and one new one open, after a moment of rest);
- at the end every window is renamed, given a lap and copied, the program is killed with SIGKILL
  and started again: the restore question comes up, and every window comes back with the same
  title and the same rows (the six texts and the check mark of each, as the copy command gives them).

Prints the figures (actions, windows, memory, slowest title change) as it ends.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kronlet_harness as harness  # noqa: E402

LAPS_MIME_TYPE = "application/x-kronlet"
RESPONSE_LIMIT = 2.0
MEMORY_LIMIT_KB = 5 * 1024
MAX_WINDOWS = 6
TITLE = re.compile(r"^Kronlet - \[?(.*?)\]?$")


def log(msg):
    print(f"[{time.strftime('%H:%M:%S')}] {msg}", file=sys.stderr, flush=True)


class SoakFailure(AssertionError):
    pass


class Soak:
    def __init__(self, desktop, copy, work, rng):
        self.desktop = desktop
        self.copy = copy
        self.work = work
        self.rng = rng
        self.windows = 1
        self.saved = []
        self.actions = 0
        self.slowest_title = 0.0
        self.titles_probed = 0

    # --- Looking at the program ---

    def alive(self):
        if self.copy.proc.poll() is not None:
            raise SoakFailure(f"the program ended with status {self.copy.proc.returncode} "
                              f"after {self.actions} actions (see {self.copy.log_path})")

    def title(self):
        return self.copy.title()

    def dialogs(self):
        """The program's visible dialogs (tool tips and other helper windows are no dialogs)."""
        return [w for w in self.desktop.visible_windows(".*", pid=self.copy.proc.pid)
                if w != self.copy.main and self.desktop.is_transient(w)]

    def settle_dialogs(self):
        """Answers whatever dialog is up with its default button, then with Escape."""
        for attempt in range(8):
            found = self.dialogs()
            if not found:
                return
            self.desktop.focus(found[-1])
            self.desktop.key("Return" if attempt < 4 else "Escape")
            time.sleep(0.2)
        if self.dialogs():
            raise SoakFailure(f"a dialog does not close: {[self.desktop.window_name(w) for w in self.dialogs()]}")

    def memory_kb(self):
        """VmRSS and its anonymous and file-backed parts: a leak grows RssAnon, while RssFile also
        grows as more pages of the libraries and fonts are touched."""
        with open(f"/proc/{self.copy.proc.pid}/status") as f:
            status = f.read()
        return {key: int(re.search(rf"{key}:\s+(\d+)", status).group(1)) for key in ("VmRSS", "RssAnon", "RssFile")}

    def copied_laps(self):
        self.copy.focus()
        self.desktop.clear_clipboard()
        # A selection of some rows would copy only those: select all first.
        self.desktop.key("ctrl+a", "ctrl+c")
        return harness.wait_for(lambda: self.desktop.clipboard(LAPS_MIME_TYPE), harness.WINDOW_TIMEOUT,
                                f"the laps of {self.title()!r} on the clipboard")

    # --- Acting ---

    def file_dialog(self, name, path):
        """Answers a file dialog with a path; False when it did not come up."""
        try:
            wid = harness.wait_for(lambda: self.copy.window_named(name), 5.0, name)
        except AssertionError:
            return False
        self.desktop.focus(wid)
        self.desktop.type(path)
        self.desktop.key("Return")
        harness.wait_for(lambda: self.copy.window_named(name) is None or self.copy.proc.poll() is not None,
                         harness.WINDOW_TIMEOUT, f"the dialog {name!r} to close")
        return True

    def probe_title(self):
        """Opens a new window and times the main window's title change."""
        if self.windows >= MAX_WINDOWS:
            self.close_window()
        self.settle_dialogs()
        self.copy.focus()
        before = self.title()
        started = time.monotonic()
        self.desktop.key("ctrl+n")
        while self.title() == before:
            if time.monotonic() - started > 10 * RESPONSE_LIMIT:
                break
            time.sleep(0.02)
        took = time.monotonic() - started
        self.alive()
        self.titles_probed += 1
        self.slowest_title = max(self.slowest_title, took)
        if took > RESPONSE_LIMIT:
            raise SoakFailure(f"the title changed only after {took:.2f} s (from {before!r})")
        self.windows += 1

    def close_window(self):
        if self.windows <= 1:
            return
        self.copy.focus()
        self.desktop.key("ctrl+F4")
        time.sleep(0.2)
        # A window that measures asks first; yes is the default.
        self.settle_dialogs()
        self.windows = max(1, self.windows - 1)

    def save(self):
        path = os.path.join(self.work, f"saved-{len(self.saved) + 1}.csv")
        self.desktop.key("ctrl+s")
        if self.file_dialog("名前を付けて保存", path):
            self.saved.append(path)

    def open_saved(self):
        if not self.saved or self.windows >= MAX_WINDOWS:
            return
        self.desktop.key("ctrl+o")
        if self.file_dialog("ファイルを開く", self.rng.choice(self.saved)):
            self.windows += 1

    ACTIONS = ["F5", "F6", "F7", "F8", "all", "new", "close", "next", "save", "open", "copy", "paste", "add",
               "rename", "delete", "correct", "select"]
    WEIGHTS = [10, 20, 5, 6, 6, 2, 2, 4, 2, 1, 2, 2, 2, 2, 2, 2, 3]

    def warm_up(self):
        """Every kind of action once, so that what a first use loads (the file dialogs, the clipboard)
        is not counted as growth."""
        for choice in ["F5", "F6", "save", "F8", "open", "copy", "paste", "add", "rename", "delete", "correct"]:
            self.random_action(choice)

    def random_action(self, choice=None):
        choice = choice or self.rng.choices(self.ACTIONS, weights=self.WEIGHTS)[0]
        self.copy.focus()
        if choice in ("F5", "F6", "F7", "F8"):
            self.desktop.key(choice)
        elif choice == "all":
            self.desktop.key(self.rng.choice(["alt+F5", "alt+F6", "alt+F7", "alt+F8"]))
        elif choice == "new":
            if self.windows < MAX_WINDOWS:
                self.desktop.key("ctrl+n")
                self.windows += 1
        elif choice == "close":
            self.close_window()
        elif choice == "next":
            self.desktop.key("ctrl+Tab")
        elif choice == "save":
            self.save()
        elif choice == "open":
            self.open_saved()
        elif choice == "copy":
            self.desktop.key("ctrl+a", "ctrl+c")
        elif choice == "paste":
            self.desktop.key("ctrl+v")
        elif choice == "add":
            self.desktop.key("Insert")
        elif choice == "rename":
            self.desktop.key("F2")
            self.desktop.type(f"n{self.actions}")
            self.desktop.key("Return")
        elif choice == "delete":
            self.desktop.key("Delete")
        elif choice == "correct":
            self.desktop.key("ctrl+F2")
        elif choice == "select":
            self.desktop.key(self.rng.choice(["Up", "Down", "Home", "End", "shift+Up", "shift+Down"]))
        self.actions += 1
        time.sleep(self.rng.uniform(0.05, 0.3))
        self.settle_dialogs()
        self.alive()

    def memory_at_rest(self):
        """Memory with every window closed and one new window open, after a moment of rest: what
        the windows held is freed, so what stays is what the program keeps."""
        self.settle_dialogs()
        for _ in range(3 * MAX_WINDOWS):
            if self.title() == "Kronlet":
                break
            self.copy.focus()
            self.desktop.key("ctrl+F4")
            time.sleep(0.2)
            # A window that measures asks first; yes is the default.
            self.settle_dialogs()
        else:
            raise SoakFailure(f"the windows do not close (title {self.title()!r})")
        self.desktop.key("ctrl+n")
        harness.wait_for(lambda: self.title() != "Kronlet", harness.WINDOW_TIMEOUT, "a new window")
        self.windows = 1
        time.sleep(2.0)
        self.alive()
        return self.memory_kb()

    # --- The end: kill and restore ---

    def visit_windows(self, act):
        """Calls act(title) in every window once, going round with Ctrl+Tab."""
        seen = []
        for _ in range(3 * MAX_WINDOWS):
            self.copy.focus()
            title = TITLE.match(self.title()).group(1)
            if title in seen:
                return seen
            seen.append(act(title) or title)
            self.desktop.key("ctrl+Tab")
            time.sleep(0.3)
        raise SoakFailure(f"going round the windows never came back to the first: {seen}")

    def shown_before_kill(self):
        """Names every window, gives it a lap and returns {title: copied laps}."""
        self.settle_dialogs()
        shown = {}

        def prepare(title):
            name = f"soak {len(shown) + 1}"
            self.copy.menu("alt+f", "Down", "Right", "Return")
            self.copy.answer_dialog("タイトル変更", name)
            self.copy.wait_title(f"Kronlet - {name}")
            # A start (or resume) and a lap: every window holds rows it has not saved.
            self.desktop.key("F5")
            time.sleep(0.3)
            self.settle_dialogs()
            self.desktop.key("F6")
            time.sleep(0.5)
            self.settle_dialogs()
            shown[name] = self.copied_laps()
            return name

        self.visit_windows(prepare)
        return shown

    def shown_after_restart(self):
        shown = {}

        def read(title):
            shown[title] = self.copied_laps()
        self.visit_windows(read)
        return shown


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.environ.get("KRONLET_BINARY", ""))
    parser.add_argument("--seconds", type=float, default=120)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", help="a folder to keep the logs and screenshots in")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"no program at {args.binary!r} (--binary or KRONLET_BINARY)")
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    log(f"soak for {args.seconds:.0f} s with seed {seed}")

    work = tempfile.mkdtemp(prefix="kronlet-soak-")
    out = args.keep or work
    os.makedirs(out, exist_ok=True)
    xserver = None
    copies = []
    status = 1
    try:
        xserver = harness.XServer(os.path.join(out, "xvfb.log")).start()
        desktop = harness.Desktop(xserver, out)
        folder = os.path.join(work, "program")
        os.makedirs(folder)
        harness.install_program(os.path.abspath(args.binary), folder)

        def start():
            runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
            copy = harness.Kronlet(desktop, folder, runtime, os.path.join(out, "kronlet.log"))
            copies.append(copy)
            copy.start()
            copy.focus()
            return copy

        copy = start()
        copy.wait_title("Kronlet - ラップタイム1")
        soak = Soak(desktop, copy, work, rng)
        soak.warm_up()
        began = time.monotonic()
        first_minute = min(60.0, args.seconds / 2)
        rss_start = None
        next_probe = began + 5
        while time.monotonic() - began < args.seconds:
            soak.random_action()
            if rss_start is None and time.monotonic() - began >= first_minute:
                memory_start = soak.memory_at_rest()
                rss_start = memory_start["VmRSS"]
                log(f"after {first_minute:.0f} s: {soak.actions} actions, {memory_start} kB")
            if time.monotonic() >= next_probe:
                soak.probe_title()
                next_probe = time.monotonic() + 5
        memory_end = soak.memory_at_rest()
        rss_end = memory_end["VmRSS"]
        growth = rss_end - rss_start
        log(f"after {args.seconds:.0f} s: {soak.actions} actions, {memory_end} kB (VmRSS {growth:+d} kB), "
            f"{soak.titles_probed} title changes, the slowest {soak.slowest_title:.2f} s, {len(soak.saved)} saves")
        # A memory failure is reported at the end: the kill and restore below still get their check.
        memory_failure = (f"VmRSS grew by {growth} kB from {rss_start} kB" if growth >= MEMORY_LIMIT_KB else None)

        # Some more use in a few windows, so the kill meets running and suspended windows with rows.
        for _ in range(2):
            copy.focus()
            desktop.key("ctrl+n")
            soak.windows += 1
        for _ in range(30):
            soak.random_action()
        before = soak.shown_before_kill()
        desktop.shot("before_kill")
        os.kill(copy.proc.pid, signal.SIGKILL)
        copy.proc.wait(harness.WINDOW_TIMEOUT)
        log(f"killed with {len(before)} windows: {', '.join(f'{t} ({len(v.splitlines())} rows)' for t, v in before.items())}")

        copy = start()
        question = harness.wait_for(copy.dialog, harness.WINDOW_TIMEOUT, "the restore question")
        desktop.shot("question")
        desktop.focus(question)
        desktop.key("Return")
        harness.wait_for(lambda: copy.dialog() is None, harness.WINDOW_TIMEOUT, "the restore question to close")
        soak.copy = copy
        after = Soak(desktop, copy, work, rng).shown_after_restart()
        desktop.shot("restored")
        if after != before:
            for title in sorted(set(before) | set(after)):
                if before.get(title) != after.get(title):
                    log(f"{title}: before the kill {before.get(title)!r}, after the restart {after.get(title)!r}")
            raise SoakFailure("the restored windows differ from those shown before the kill")
        log(f"all {len(after)} windows came back as they were shown")
        if memory_failure:
            raise SoakFailure(memory_failure)
        print(f"soak passed: seed {seed}, {args.seconds:.0f} s, {soak.actions} actions, VmRSS {rss_start} -> "
              f"{rss_end} kB ({growth:+d} kB), slowest title change {soak.slowest_title:.2f} s "
              f"over {soak.titles_probed}, {len(before)} windows restored")
        status = 0
    except AssertionError as e:
        log(f"FAILED (seed {seed}): {e}")
        if xserver is not None:
            try:
                harness.Desktop(xserver, out).shot("failure")
            except Exception:  # noqa: BLE001 - the screenshot is only a help
                pass
        if not args.keep:
            keep = tempfile.mkdtemp(prefix="kronlet-soak-failed-")
            for name in os.listdir(out):
                if name.endswith((".log", ".png")):
                    shutil.copy2(os.path.join(out, name), keep)
            log(f"logs and screenshots kept in {keep}")
    finally:
        for copy in copies:
            copy.stop()
        if xserver is not None:
            xserver.stop()
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
