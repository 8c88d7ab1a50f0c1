"""Loaded by every Python the tests start (the tests put this folder on PYTHONPATH).

Fixtures must be the same bytes on every run. Python's zipfile dates an entry written from a
string with the current time and an entry written from a file with the file's time, neither of
which honours SOURCE_DATE_EPOCH as the other tools the tests run do (ImageMagick, for one). Here
both take that moment instead, as reproducible builds clamp times: later times come down to it.
"""
import os
import time as _time

_epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
if _epoch.isdigit():
    import zipfile

    class _FixtureClock:
        """The time module as zipfile sees it: no time after the fixed moment, read in UTC."""

        def __init__(self, moment):
            self._moment = moment

        def __getattr__(self, name):
            return getattr(_time, name)

        def time(self):
            return float(self._moment)

        def localtime(self, seconds=None):
            moment = self._moment if seconds is None else min(seconds, self._moment)
            return _time.gmtime(moment)

    zipfile.time = _FixtureClock(int(_epoch))
