"""One AT-SPI reader for a desktop's whole life: atspi_probe.py --serve, started once and
asked for a tree as often as needed, where a reader started for every read spends most
of its time starting Python."""

import json
import os
import select
import subprocess

PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_probe.py")


class AccessibilityReader:
    def __init__(self):
        self.process = None
        self.env = None

    def tree(self, application, env, timeout=60.0):
        """The application's tree as it is now, or None where it is not on the bus; a
        reader started in another environment is replaced, one that has died restarted."""
        if self.process is None or self.process.poll() is not None or env != self.env:
            self.start(env)
        self.process.stdin.write(application + "\n")
        self.process.stdin.flush()
        if not select.select([self.process.stdout], [], [], timeout)[0]:
            self.stop()
            raise subprocess.TimeoutExpired(PROBE, timeout)
        line = self.process.stdout.readline()
        if not line:
            # It died reading: no answer, as from a probe that crashed.
            self.stop()
            return None
        return json.loads(line)

    def start(self, env):
        self.stop()
        self.env = dict(env)
        self.process = subprocess.Popen(["/usr/bin/python3", PROBE, "--serve"], env=self.env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def stop(self):
        if self.process is None:
            return
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None
