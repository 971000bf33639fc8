#!/usr/bin/env python3
"""How long the start takes: boots the Release zelsim headless on a fresh
copy of its data folder and times, from just before the process is started,
the line "CUICSewControl: started" (the sewing screen's control has started
once every boot step, the embroidery module's connection check among them,
has confirmed), an Info line that comes over the trace link, attached as
soon as the service port answers. Three kinds of start, taken in turn in each run:

  detached  the emulated embroidery module detached, as a first start has it
  attached  the module attached: the registry a first start saved with the
            control panel's module switch on, as a PC tool saves it; the
            machine starts in embroidery, so the line is that of the
            embroidery screen, "UIWinEmbroidery: tree built"
  baseline  the detached start on a data folder whose connection check
            fails at once, as one that finds no module does, without asking
            the module: the start without the check's wait

Then, in the same run, the idle simulator against its baseline
(idle_bench.py), unless --no-idle. Min, median and max of each figure.

Usage: bench/start_bench.py BUILD_DIR [--runs N] [--no-idle] [--lines]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import zelsim_process as zp  # noqa: E402
import idle_bench  # noqa: E402

STARTED = "CUICSewControl: started"
# With the module attached the machine starts in embroidery: its screen.
EMBROIDERY_STARTED = "UIWinEmbroidery: tree built"
CHECK = "_check_module_connection.xml"
CHECK_FAILED = "Embroidery is not possible: embroideryscripts.zip will not be loaded"
NO_CHECK = "Embroidery is not possible: could not load script " + CHECK
EMBROIDERY = "EmbroideryModule"


def panel_switch(on):
    """The control panel's embroidery-module switch, then the panel's items
    saved for the next start."""
    return [zp.element("CCmdMsg", f'<Message TYPE="CMsgPFEChangeItemValue"><itemId>"{EMBROIDERY}"</itemId>'
                       f'<value>{1.0 if on else 0.0:e} </value></Message>'),
            zp.element("CCmdMsg", '<Message TYPE="CMsgPFESaveItemValues"></Message>')]


def attached_registry(zelsim, appdata, target):
    """A first start that switches the module on and saves the panel's
    items; its registry is copied to target."""
    folder = tempfile.mkdtemp(prefix="zel-start-registry-")
    try:
        sim, connection = zp.start(zelsim, appdata, folder, {"ZEL_WINDOW": "headless"})
        try:
            reader = zp.FrameReader(connection)
            zp.wait_for_run_mode(connection, reader)
            connection.sendall(zp.script_request(panel_switch(True)))
            deadline = time.monotonic() + zp.ANSWER_GUARD_S
            while reader.datagram(deadline)[0] != 2:
                pass
            saved = os.path.join(sim.folder, "registry.txt")
            while not os.path.exists(saved) or "panelEmbroideryModuleIn" not in open(saved, encoding="utf-8").read():
                if time.monotonic() > deadline:
                    raise SystemExit("the panel's items were not saved")
                time.sleep(0.05)
            connection.close()
        finally:
            code = sim.stop()
        if code != 0:
            raise SystemExit(f"zelsim ended with {code}:\n{sim.text()[-2000:]}")
        shutil.copy(saved, target)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# A connection check that fails at once, as a check that finds the module
# missing does, without asking the module.
FAILING_CHECK = ('<OBJECT><CCmdComposite ID="0" VERSION="0">'
                 + zp.commands_of([zp.element("CCmdMsg", '<Message TYPE="CMsgCCVConditionItemStateChanged">'
                                              '<ConditionItemName>"AttachEmbroideryModule"</ConditionItemName>'
                                              "<FulFilled>0</FulFilled><NeedsUserConfirmation>0"
                                              "</NeedsUserConfirmation></Message>"),
                                  zp.element("CCmdFail")])
                 + "</CCmdComposite></OBJECT>\n")


def with_failing_check(appdata, target):
    """A copy of the data folder whose connection check fails at once."""
    shutil.copytree(appdata, target)
    archive = os.path.join(target, "embroideryscripts.zip")
    kept = archive + ".new"
    with zipfile.ZipFile(archive) as source, zipfile.ZipFile(kept, "w") as result:
        for info in source.infolist():
            result.writestr(info, FAILING_CHECK if info.filename == CHECK else source.read(info))
    os.replace(kept, archive)


def timed_start(zelsim, appdata, registry=None):
    """(seconds to STARTED, [(seconds, line)]) of one start on a fresh copy
    of appdata; the simulator is stopped once the line has come."""
    for _attempt in range(3):
        folder = tempfile.mkdtemp(prefix="zel-start-")
        try:
            shutil.copytree(appdata, os.path.join(folder, "AppData"))
            if registry is not None:
                shutil.copy(registry, os.path.join(folder, "registry.txt"))
            begin = time.monotonic()
            sim = zp.Simulator(zelsim, folder, zp.free_port(), {"ZEL_WINDOW": "headless"})
            connection = sim.connect()
            if connection is None:
                sim.stop()
                continue  # another process took the port first
            with connection:
                lines, started = read_until_started(sim, connection, begin)
                code = sim.stop()
            now = time.monotonic() - begin
            lines += [(now, line) for line in sim.text().splitlines()[len(lines):]]
            if started is None or code != 0:
                text = "\n".join(line for _, line in lines)
                raise SystemExit(f"zelsim ended with {code}, started: {started}:\n{text[-3000:]}")
            return started, lines
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    raise SystemExit("zelsim could not get a service port")


def read_until_started(sim, connection, begin):
    """The lines with the time each was read, and the time of the first
    that says the start is done. The lines are Info lines: they come over
    the trace link, attached as soon as the port answers, with their areas
    raised as a PC raises them."""
    zp.link_traces(sim, connection, ("UICSew", "UICUtil"))
    lines = []
    deadline = begin + zp.BOOT_GUARD_S
    while time.monotonic() < deadline and sim.process.poll() is None:
        sim.link._receive(max(0.0, min(0.05, deadline - time.monotonic())))
        now = time.monotonic() - begin
        for line in sim.text().splitlines()[len(lines):]:
            lines.append((now, line))
            if STARTED in line or EMBROIDERY_STARTED in line:
                return lines, now
    return lines, None


def summary(values, unit, scale=1.0):
    values = sorted(v * scale for v in values)
    return f"min {values[0]:7.1f} / median {statistics.median(values):7.1f} / max {values[-1]:7.1f} {unit}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--no-idle", action="store_true", help="only the start")
    parser.add_argument("--lines", action="store_true", help="print the last run's lines with their times")
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--idle-runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    zelsim = os.path.join(build, "bin", "zelsim")
    appdata = os.path.join(build, "bin", "AppData")
    work = tempfile.mkdtemp(prefix="zel-start-bench-")
    try:
        registry = os.path.join(work, "registry-attached.txt")
        attached_registry(zelsim, appdata, registry)
        bare = os.path.join(work, "AppData-failing-check")
        with_failing_check(appdata, bare)
        kinds = [
            # (name, data folder, registry, a line the start must show, one it must not)
            ("detached", appdata, None, CHECK_FAILED, NO_CHECK),
            ("attached", appdata, registry, None, "Embroidery is not possible"),
            ("baseline", bare, None, CHECK_FAILED, NO_CHECK),
        ]
        times = {name: [] for name, *_ in kinds}
        last = {}
        for run in range(args.runs):
            row = []
            for name, data, reg, shown, absent in kinds:
                started, lines = timed_start(zelsim, data, reg)
                text = "\n".join(line for _, line in lines)
                if (shown is not None and shown not in text) or absent in text:
                    raise SystemExit(f"the {name} start is not what it should be:\n{text[-3000:]}")
                times[name].append(started)
                last[name] = lines
                row.append(f"{name} {started * 1000:6.1f} ms")
            print(f"run {run + 1}: " + ", ".join(row))
        if args.lines:
            for name, lines in last.items():
                print(f"{name}, last run:")
                for at, line in lines:
                    print(f"  {at * 1000:8.1f} ms  {line}")
        print(f"start to \"{STARTED}\" (attached: \"{EMBROIDERY_STARTED}\"), {args.runs} runs:")
        for name in times:
            print(f"  {name:<9} {summary(times[name], 'ms', 1000)}")
        base = statistics.median(times["baseline"])
        for name in ("detached", "attached"):
            print(f"  {name:<9} median over baseline: {(statistics.median(times[name]) - base) * 1000:+.1f} ms")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if not args.no_idle:
        print("idle simulator against its baseline:")
        idle_bench.run(build, args.idle_seconds, args.idle_runs, False)


if __name__ == "__main__":
    main()
