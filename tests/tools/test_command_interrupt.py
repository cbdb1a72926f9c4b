#!/usr/bin/env python3
"""The test command (tools/test.sh) ends with a failure when it is interrupted, at
every step, and at once.

The command runs from a copy of the checkout whose long steps are stand-ins: the
setup, cmake and ctest log what they were asked and return at once, except the
step a case interrupts, which waits and, as ctest does when no test of its is
running, takes Ctrl+C as its own and ends with success. The installed program is
a stand-in that asks the local update server for its version file. Ctrl+C goes,
as a terminal sends it, to the command's whole process group."""

import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Logs its call to $STEPS; the call that matches $PAUSE_AT waits, taking Ctrl+C as
# a request to end with success.
PAUSE = r'''
echo "$STEP_NAME $*" >> "$STEPS"
if [ -n "${PAUSE_AT:-}" ] && echo "$STEP_NAME $*" | grep -Eq "$PAUSE_AT"; then
  trap 'exit 0' INT
  touch "$STEPS.paused"
  for _ in $(seq 600); do sleep 0.1; done
fi
'''

CMAKE = r'''#!/usr/bin/env bash
STEP_NAME=cmake
prefix="" manifest_to=""
for arg in "$@"; do
  case "$arg" in PREFIX=*) prefix=${arg#PREFIX=} ;; MANIFEST_TO=*) manifest_to=${arg#*=} ;; esac
done
if [ -n "$prefix" ]; then
  mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/scalable/apps"
  touch "$prefix/share/applications/quorvane.desktop" \
        "$prefix/share/icons/hicolor/scalable/apps/quorvane.svg"
  cp "$(dirname "$0")/quorvane" "$prefix/bin/quorvane"
  printf '%s\n' "$prefix/bin/quorvane" "$prefix/share/applications/quorvane.desktop" \
         "$prefix/share/icons/hicolor/scalable/apps/quorvane.svg" > "$manifest_to"
  set -- -P install
fi
''' + PAUSE

CTEST = "#!/usr/bin/env bash\nSTEP_NAME=ctest\n" + PAUSE

SETUP = "#!/usr/bin/env bash\nSTEP_NAME=setup\n" + PAUSE

PROGRAM = r'''#!/usr/bin/env bash
STEP_NAME=quorvane
python3 -c 'import os, urllib.request
urllib.request.urlopen("http://%s/download/qv1mac.text" % os.environ["QUORVANE_UPDATE_HOST"]).read()'
''' + PAUSE + "sleep 10\n"

# Where a case interrupts the command: a pattern of the step's logged call. The
# installed program runs under `timeout 3`, which keeps Ctrl+C from it: the
# command ends once it has.
MOMENTS = [
    ("the setup", r"^setup"),
    ("the build's tests", r"^ctest --test-dir build "),
    ("the install", r"^cmake -P install"),
    ("the installed program's run", r"^quorvane"),
    ("the sanitizer build", r"^cmake --build build-asan"),
    ("the sanitizer tests", r"^ctest --test-dir build-asan"),
]


def write_script(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, stat.S_IRWXU)


def default_interrupt():
    # The test itself may run with Ctrl+C ignored (as a step of the test command).
    signal.signal(signal.SIGINT, signal.SIG_DFL)


class InterruptedTestCommand(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.checkout = os.path.join(self.folder, "checkout")
        os.makedirs(os.path.join(self.checkout, "tools"))
        shutil.copy(os.path.join(ROOT, "tools", "test.sh"),
                    os.path.join(self.checkout, "tools", "test.sh"))
        write_script(os.path.join(self.checkout, "tools", "setup.sh"), SETUP)
        self.stubs = os.path.join(self.folder, "stubs")
        os.mkdir(self.stubs)
        write_script(os.path.join(self.stubs, "cmake"), CMAKE)
        write_script(os.path.join(self.stubs, "ctest"), CTEST)
        write_script(os.path.join(self.stubs, "quorvane"), PROGRAM)
        # The update server and the program's request in this test's own Python: one that
        # starts at once.
        os.symlink(sys.executable, os.path.join(self.stubs, "python3"))

    def start(self, pause_at):
        """Starts the command in a process group of its own, with a home and a
        private temporary folder of the case's own."""
        run = tempfile.mkdtemp(dir=self.folder)
        self.home = os.path.join(run, "home")
        self.tmp = os.path.join(run, "tmp")
        os.mkdir(self.home)
        os.mkdir(self.tmp, 0o700)
        self.steps = os.path.join(run, "steps")
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(PATH=self.stubs + os.pathsep + env["PATH"], HOME=self.home,
                   TMPDIR=self.tmp, STEPS=self.steps, PAUSE_AT=pause_at or "")
        self.output = open(os.path.join(run, "output"), "w+")
        self.addCleanup(self.output.close)
        return subprocess.Popen(["bash", os.path.join(self.checkout, "tools", "test.sh")],
                                env=env, stdout=self.output, stderr=subprocess.STDOUT,
                                start_new_session=True, preexec_fn=default_interrupt)

    def said(self):
        self.output.seek(0)
        with open(self.steps) if os.path.exists(self.steps) else open(os.devnull) as steps:
            return "steps:\n" + steps.read() + "output:\n" + self.output.read()

    def finish(self, command, seconds):
        try:
            return command.wait(seconds)
        except subprocess.TimeoutExpired:
            os.killpg(command.pid, signal.SIGKILL)
            command.wait()
            self.fail(f"still running after {seconds} s\n" + self.said())

    def test_the_stand_ins_make_a_run_that_passes(self):
        # So that a failure below is the interrupt's.
        command = self.start(None)
        self.assertEqual(self.finish(command, 60), 0, self.said())
        self.assertEqual(os.listdir(self.tmp), [])

    def test_an_interrupt_ends_the_run_with_a_failure_at_once(self):
        for moment, pattern in MOMENTS:
            with self.subTest(moment):
                command = self.start(pattern)
                deadline = time.monotonic() + 60
                while not os.path.exists(self.steps + ".paused"):
                    if command.poll() is not None or time.monotonic() > deadline:
                        self.finish(command, 0)
                        self.fail(f"never reached {moment}\n" + self.said())
                    time.sleep(0.02)
                os.killpg(command.pid, signal.SIGINT)
                status = self.finish(command, 8)
                self.assertNotEqual(status, 0, self.said())
                self.assertEqual(os.listdir(self.tmp), [], "the run's folders are gone")


if __name__ == "__main__":
    unittest.main()
