#!/usr/bin/python3
"""FTP server on 127.0.0.1 for the FTP client's tests and benchmark.

  ftpserver.py --root DIR --user NAME --password TEXT [options]

Binds a free port, prints "PORT <n>" on its own line and serves until its
standard input closes (the parent went away) or it is killed. The options
make it play other servers: another SYST reply, a fixed LIST text, bare-LF
line ends, a multi-line login reply, slow data connections, a RETR or a
STOR that fails with "426", and a refused SITE CHMOD.
"""
import argparse
import errno
import logging
import os
import socket
import struct
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class FailingProducer:
    """Gives the first part of a file, then fails as a broken disk would."""

    def __init__(self, fd):
        self.fd = fd
        self.given = False

    def more(self):
        if not self.given:
            self.given = True
            return self.fd.read(65536)
        raise OSError(errno.EIO, "Input/output error")


def make_handler(opts):
    class ScriptedHandler(FTPHandler):
        def respond(self, resp, logfun=logging.debug):
            if opts.lf:
                self._last_response = resp
                self.push(resp + "\n")
            else:
                super().respond(resp, logfun)

        def handle_auth_success(self, home, password, msg_login):
            if opts.multiline:
                self.push("230-Welcome to the test server.\r\n230-This reply spans three lines.\r\n")
            super().handle_auth_success(home, password, "Login successful.")

        def ftp_SYST(self, line):
            if opts.syst:
                self.respond(opts.syst)
            else:
                super().ftp_SYST(line)

        def ftp_LIST(self, path):
            if opts.listing:
                with open(opts.listing, "rb") as f:
                    data = f.read()
                self.push_dtp_data(data, cmd="LIST")
                return path
            return super().ftp_LIST(path)

        def ftp_RETR(self, file):
            if opts.fail_426 and opts.fail_426 in os.path.basename(file):
                fd = self.run_as_current_user(self.fs.open, file, "rb")
                self.push_dtp_data(FailingProducer(fd), isproducer=True, file=fd, cmd="RETR")
                return file
            return super().ftp_RETR(file)

        def ftp_SITE_CHMOD(self, path, mode):
            if opts.reject_chmod:
                self.respond('500 Command "SITE CHMOD" not understood.')
                return
            return super().ftp_SITE_CHMOD(path, mode)

    base = DTPHandler
    if opts.throttle:
        class SlowDTP(ThrottledDTPHandler):
            read_limit = opts.throttle
            write_limit = opts.throttle

        base = SlowDTP

    class ScriptedDTP(base):
        def handle_read(self):
            super().handle_read()
            # An upload of a matching name is cut off after its first part:
            # the data connection is reset and the STOR answered "426".
            if (opts.fail_stor and self.receive and self.file_obj is not None
                    and opts.fail_stor in os.path.basename(self.file_obj.name)
                    and not self._closed):
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self._resp = ("426 Connection closed; transfer aborted.", logging.info)
                self.close()

        handle_read_event = handle_read

    ScriptedHandler.dtp_handler = ScriptedDTP
    return ScriptedHandler


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--syst")
    p.add_argument("--listing")
    p.add_argument("--lf", action="store_true")
    p.add_argument("--multiline", action="store_true")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--fail-426", dest="fail_426")
    p.add_argument("--fail-stor", dest="fail_stor")
    p.add_argument("--reject-chmod", action="store_true")
    opts = p.parse_args()

    logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())
    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
    logging.basicConfig(level=logging.CRITICAL)

    authorizer = DummyAuthorizer()
    authorizer.add_user(opts.user, opts.password, opts.root, perm="elradfmwMT")
    handler = make_handler(opts)
    handler.authorizer = authorizer
    handler.banner = "Test FTP server ready."

    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)

    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
