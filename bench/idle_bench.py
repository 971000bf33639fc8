#!/usr/bin/env python3
"""What an idle simulator costs: boots the Release zelsim on a copy of its
data folder, waits until the machine has entered its first run mode, lets the
PC go and then, over SECONDS, reads each thread's CPU time and voluntary
context switches (its wake-ups) from /proc. In the same run the baseline,
idle_baseline, wakes one plain thread per simulator thread at that thread's
measured rate, so the figure is the simulator's CPU per wake-up against the
baseline's. Three runs; min, median and max of each figure.

Usage: bench/idle_bench.py BUILD_DIR [--seconds N] [--runs N] [--threads]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import zelsim_process as zp  # noqa: E402

SETTLE_S = 3  # the last boot steps and the sewing screen's first draws


def thread_figures(pid):
    """{tid: (name, cpu_ns, voluntary switches)} of the process's threads."""
    figures = {}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/comm") as f:
                name = f.read().strip()
            with open(f"{base}/{tid}/schedstat") as f:
                cpu_ns = int(f.read().split()[0])
            with open(f"{base}/{tid}/status") as f:
                switches = next(int(line.split()[1]) for line in f
                                if line.startswith("voluntary_ctxt_switches"))
        except (FileNotFoundError, ProcessLookupError, StopIteration):
            continue
        figures[tid] = (name, cpu_ns, switches)
    return figures


def measure_simulator(zelsim, appdata, seconds):
    folder = tempfile.mkdtemp(prefix="zel-idle-")
    try:
        sim, connection = zp.start(zelsim, appdata, folder, {"ZEL_WINDOW": "headless"})
        try:
            zp.wait_for_run_mode(connection, zp.FrameReader(connection))
            connection.close()  # nobody talks to an idle machine
            time.sleep(SETTLE_S)
            before = thread_figures(sim.process.pid)
            start = time.monotonic()
            time.sleep(seconds)
            after = thread_figures(sim.process.pid)
            elapsed = time.monotonic() - start
        finally:
            code = sim.stop()
        if code != 0:
            raise SystemExit(f"zelsim ended with {code}:\n{sim.text()[-2000:]}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    threads = []
    for tid, (name, cpu, switches) in after.items():
        if tid in before:
            threads.append((name, (cpu - before[tid][1]) / elapsed, (switches - before[tid][2]) / elapsed))
    return elapsed, threads


def measure_baseline(baseline, seconds, rates):
    out = subprocess.run([baseline, str(seconds)] + [f"{r:.3f}" for r in rates],
                         check=True, capture_output=True, text=True).stdout.split()
    wakeups, cpu_s = int(out[3]), float(out[5])
    return cpu_s / seconds, wakeups / seconds


def summary(values, unit, scale=1.0):
    values = sorted(v * scale for v in values)
    return f"min {values[0]:.2f} / median {statistics.median(values):.2f} / max {values[-1]:.2f} {unit}"


def run(build, seconds, runs, show_threads):
    """Measures and prints the figures of the runs."""
    zelsim = os.path.join(build, "bin", "zelsim")
    appdata = os.path.join(build, "bin", "AppData")
    baseline = os.path.join(build, "bench", "idle_baseline")
    rows = {"cpu": [], "wakes": [], "per_wake": [], "base_per_wake": [], "ratio": []}
    for number in range(runs):
        _elapsed, threads = measure_simulator(zelsim, appdata, seconds)
        cpu = sum(t[1] for t in threads) / 1e9
        wakes = sum(t[2] for t in threads)
        base_cpu, base_wakes = measure_baseline(baseline, seconds, [t[2] for t in threads if t[2] > 0])
        per_wake = cpu / wakes if wakes else 0.0
        base_per_wake = base_cpu / base_wakes if base_wakes else 0.0
        rows["cpu"].append(cpu)
        rows["wakes"].append(wakes)
        rows["per_wake"].append(per_wake)
        rows["base_per_wake"].append(base_per_wake)
        rows["ratio"].append(per_wake / base_per_wake if base_per_wake else 0.0)
        print(f"run {number + 1}: {cpu * 100:.2f} % of a core, {wakes:.0f} wake-ups/s, "
              f"{per_wake * 1e6:.1f} us per wake-up (baseline {base_per_wake * 1e6:.1f} us)")
        if show_threads:
            for name, cpu_ns, switches in sorted(threads, key=lambda t: -t[1]):
                if cpu_ns > 0 or switches > 0:
                    print(f"    {name:<20} {cpu_ns / 1e7:7.3f} %  {switches:8.1f} wake-ups/s")
    print(f"idle CPU         {summary(rows['cpu'], '% of a core', 100)}")
    print(f"wake-ups         {summary(rows['wakes'], 'per second')}")
    print(f"CPU per wake-up  {summary(rows['per_wake'], 'us', 1e6)}")
    print(f"baseline         {summary(rows['base_per_wake'], 'us', 1e6)}")
    print(f"ratio            {summary(rows['ratio'], '')}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--threads", action="store_true", help="print each run's threads")
    args = parser.parse_args()
    run(os.path.abspath(args.build), args.seconds, args.runs, args.threads)


if __name__ == "__main__":
    main()
