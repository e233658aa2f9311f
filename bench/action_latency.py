#!/usr/bin/python3
"""Time from `kronlet --action lap` being started to the lap's tick in the running program.

Starts Kronlet on a private Xvfb display (through the system tests' harness), switches auto-save on,
starts a run with `--action start`, then starts `kronlet --action lap` N times, one after the other
with a short random pause, and stops the run with `--action stop`. The auto-saved result file gives
every lap's split in milliseconds (from the run's start tick) and its end clock time in hundredths.

The wall-clock time of the start tick, W0, follows from those: a lap's end clock time is read a
little after its tick and shown truncated to 10 ms, so end + 10 ms - split is never below W0, and
over many laps the smallest such value lies within a fraction of a millisecond of it. A lap's tick
then happened at W0 + split, and its latency is that minus the wall-clock time just before the
`kronlet --action lap` process was started.

Prints the median, the 99th percentile, the minimum and the maximum of the latencies, and the
median time for the whole `kronlet --action lap` process (start to exit) beside them.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "system"))

import kronlet_harness as harness  # noqa: E402

AUTO_SAVE_SWITCH_OFFSET = (-48, 63)
# Clock times with hundredths of a second.
SETTINGS = "[LAP]\nPRECISIONSE=0\n"


def log(msg):
    print(f"[{time.strftime('%H:%M:%S')}] {msg}", file=sys.stderr, flush=True)


def parse_split_ms(text):
    """"H:MM:SS.fff" to milliseconds."""
    hours, minutes, seconds = text.split(":")
    whole, fraction = seconds.split(".")
    return ((int(hours) * 60 + int(minutes)) * 60 + int(whole)) * 1000 + int(fraction.ljust(3, "0")[:3])


def clock_to_epoch(text, day_start):
    """"HH:MM:SS.cc" on the day that starts at day_start (seconds since the epoch)."""
    hours, minutes, seconds = text.split(":")
    return day_start + int(hours) * 3600 + int(minutes) * 60 + float(seconds)


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, round(p / 100 * (len(ordered) - 1))))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(HERE, "..", "build", "release", "src", "widgets", "kronlet"))
    parser.add_argument("--calls", type=int, default=200)
    parser.add_argument("--journal", choices=("on", "off"), default="on",
                        help="off: the state folder cannot be made, so the program keeps no run journal")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"no program at {binary}")

    work = tempfile.mkdtemp(prefix="kronlet-action-bench-")
    xserver = None
    copy = None
    try:
        xserver = harness.XServer(os.path.join(work, "xvfb.log")).start()
        desktop = harness.Desktop(xserver, work)
        folder = os.path.join(work, "program")
        results = os.path.join(work, "results")
        runtime = os.path.join(work, "runtime")
        os.makedirs(folder)
        os.makedirs(results)
        os.makedirs(runtime, mode=0o700)
        shutil.copy2(binary, os.path.join(folder, "kronlet"))
        with open(os.path.join(folder, "Kronlet.ini"), "w", encoding="utf-8") as f:
            f.write(SETTINGS)
        copy = harness.Kronlet(desktop, folder, runtime, os.path.join(work, "kronlet.log"))
        if args.journal == "off":
            with open(copy.state_home, "w"):
                pass
        copy.start()
        copy.focus()
        log("Kronlet runs; switching auto-save on")
        elapsed = harness.wait_for(lambda: harness.find_digital_displays(desktop.shot(), copy.main_rect()),
                                   harness.WINDOW_TIMEOUT, "the digital displays")[0]
        desktop.click(elapsed.x + AUTO_SAVE_SWITCH_OFFSET[0], elapsed.y + AUTO_SAVE_SWITCH_OFFSET[1])
        copy.answer_dialog("フォルダを選択して下さい", results)

        env = copy.environment()

        def action(name):
            started = time.time()
            result = subprocess.run([copy.executable, "--action", name], env=env, capture_output=True)
            if result.returncode != 0:
                raise RuntimeError(f"--action {name} failed: {result.stderr.decode(errors='replace')}")
            return started, time.time() - started

        action("start")
        time.sleep(0.5)
        log(f"{args.calls} calls of kronlet --action lap")
        starts = []
        process_times = []
        for _ in range(args.calls):
            started, took = action("lap")
            starts.append(started)
            process_times.append(took)
            time.sleep(random.uniform(0.02, 0.05))
        time.sleep(0.2)
        action("stop")
        saved = os.path.join(results, "ラップタイム1-1.csv")
        harness.wait_for(lambda: os.path.exists(saved), harness.WINDOW_TIMEOUT, saved)
        time.sleep(0.2)
        with open(saved, "rb") as f:
            rows = [line.split(",") for line in f.read().decode("cp932").split("\r\n")[:-1]]
        if len(rows) != args.calls + 1:
            raise RuntimeError(f"{len(rows)} rows for {args.calls} laps")

        local = time.localtime(starts[0])
        day_start = time.mktime((local.tm_year, local.tm_mon, local.tm_mday, 0, 0, 0, 0, 0, -1))
        ends = [clock_to_epoch(row[2], day_start) for row in rows[:args.calls]]
        splits = [parse_split_ms(row[3]) / 1000 for row in rows[:args.calls]]
        run_start = clock_to_epoch(rows[0][1], day_start)
        w0 = min(end + 0.010 - split for end, split in zip(ends, splits))
        latencies = [(w0 + split - started) * 1000 for split, started in zip(splits, starts)]

        print(f"kronlet --action lap, {args.calls} calls, run journal {args.journal} ({binary})")
        print(f"  estimated start tick minus the start row's clock time (truncated to 10 ms): "
              f"{1000 * (w0 - run_start):+.2f} ms")
        print(f"  to the lap tick:  median {statistics.median(latencies):.1f} ms, "
              f"99th percentile {percentile(latencies, 99):.1f} ms, "
              f"min {min(latencies):.1f} ms, max {max(latencies):.1f} ms")
        print(f"  whole process:    median {1000 * statistics.median(process_times):.1f} ms, "
              f"99th percentile {1000 * percentile(process_times, 99):.1f} ms")
    finally:
        if copy is not None:
            copy.stop()
        if xserver is not None:
            xserver.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
