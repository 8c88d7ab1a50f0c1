"""LibreOffice kept running for one worker: a document is read in about a second instead of the
ten a fresh start takes. Each conversion runs in a client process of its own under a timeout; a
conversion that fails or hangs takes the office down with it, and the next one starts it anew.

    python3 office.py <pipe> <source> <target stem>    (the client: prints the kind it wrote)
"""

import os
import subprocess
import sys
import time

START_TIMEOUT = 120


class Office:
    def __init__(self, profile, name):
        self.profile = profile
        self.pipe = f'korvex_matrix_{os.getpid()}_{name}'
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen(
            ['soffice', f'-env:UserInstallation=file://{self.profile}', '--headless', '--invisible', '--nologo',
             '--norestore', '--nodefault', '--nolockcheck', f'--accept=pipe,name={self.pipe};urp;'],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    def stop(self):
        if self.proc is not None:
            try:
                os.killpg(self.proc.pid, 9)
            except ProcessLookupError:
                pass
            self.proc.wait()
            self.proc = None

    def convert(self, source, stem, timeout):
        """Reads `source` and writes its text as `stem`.txt, .csv or .pdf; the path, or None."""
        if self.proc is None or self.proc.poll() is not None:
            self.start()
        client = subprocess.Popen([sys.executable, os.path.abspath(__file__), self.pipe, source, stem],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            out, _ = client.communicate(timeout=timeout + START_TIMEOUT)
        except subprocess.TimeoutExpired:
            os.killpg(client.pid, 9)
            client.communicate()
            self.stop()
            return None
        if client.returncode not in (0, 3):
            # Not a document refused but the office lost or broken: the next conversion starts it anew.
            self.stop()
            return None
        path = out.decode().strip()
        return path if path and os.path.exists(path) else None


def client(pipe, source, stem):
    import uno
    from com.sun.star.beans import PropertyValue

    def props(**values):
        return tuple(PropertyValue(Name=k, Value=v) for k, v in values.items())

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext('com.sun.star.bridge.UnoUrlResolver', local)
    deadline = time.monotonic() + START_TIMEOUT
    while True:
        try:
            ctx = resolver.resolve(f'uno:pipe,name={pipe};urp;StarOffice.ComponentContext')
            break
        except Exception:
            if time.monotonic() > deadline:
                return 4
            time.sleep(0.5)
    desktop = ctx.ServiceManager.createInstanceWithContext('com.sun.star.frame.Desktop', ctx)
    # As a user opening the file would: read only, and a damaged package repaired where it can be.
    try:
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(source)), '_blank', 0,
                                           props(Hidden=True, ReadOnly=True, RepairPackage=True))
    except Exception:
        doc = None
    if doc is None:
        return 3
    try:
        if doc.supportsService('com.sun.star.sheet.SpreadsheetDocument'):
            target, options = stem + '.csv', props(FilterName='Text - txt - csv (StarCalc)',
                                                   FilterOptions='44,34,76,1')
        elif doc.supportsService('com.sun.star.presentation.PresentationDocument'):
            target, options = stem + '.pdf', props(FilterName='impress_pdf_Export')
        else:
            target, options = stem + '.txt', props(FilterName='Text (encoded)', FilterOptions='UTF8')
        doc.storeToURL(uno.systemPathToFileUrl(os.path.abspath(target)), options)
    finally:
        doc.close(True)
    print(target)
    return 0


if __name__ == '__main__':
    sys.exit(client(*sys.argv[1:4]))
