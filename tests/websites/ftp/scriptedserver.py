#!/usr/bin/python3
"""A small FTP server on 127.0.0.1 that works on raw bytes, for the FTP
client's tests.

  scriptedserver.py --root DIR --user NAME --password TEXT [options]

Binds a free port, prints "PORT <n>" on its own line and serves until its
standard input closes or it is killed. Unlike pyftpdlib it never decodes a
file name: command arguments are taken as bytes and used as bytes on disk,
and LIST writes the names on disk as they are. So with --latin1 (FEAT
without UTF8) it plays a server whose names are Latin-1 bytes.

--split cuts every control reply into pieces written separately, a
different cut on each connection: connection c cuts each reply at byte
c modulo its length, and every fifth connection writes one byte at a time.
--listing-bytewise writes LIST data one byte at a time. --listing FILE
sends that file's bytes as every LIST. Active mode (PORT) only.
"""
import argparse
import os
import socket
import sys
import threading
import time

PAUSE = 0.0005       # between the pieces of a control reply
DATA_PAUSE = 0.0001  # between the bytes of a listing


class Session:
    def __init__(self, sock, number, opts):
        self.sock = sock
        self.number = number
        self.opts = opts
        self.root = os.fsencode(os.path.realpath(opts.root))
        self.cwd = b"/"
        self.port = None
        self.rename_from = None
        self.logged_in = False
        self.user = None
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    # ------------------------------------------------------------ writing

    def write_pieces(self, sock, data, bytewise, cut, pause=PAUSE):
        if bytewise:
            pieces = [data[i:i + 1] for i in range(len(data))]
        elif 0 < cut < len(data):
            pieces = [data[:cut], data[cut:]]
        else:
            pieces = [data]
        for piece in pieces:
            sock.sendall(piece)
            if len(pieces) > 1:
                time.sleep(pause)

    def reply(self, *lines):
        """Each line is a separate write, split as --split asks."""
        for line in lines:
            data = line + b"\r\n"
            if self.opts.split:
                bytewise = self.number % 5 == 4
                self.write_pieces(self.sock, data, bytewise, self.number % len(data))
            else:
                self.sock.sendall(data)

    # ------------------------------------------------------------ paths

    def local(self, arg):
        path = arg if arg.startswith(b"/") else self.cwd.rstrip(b"/") + b"/" + arg
        parts = []
        for part in path.split(b"/"):
            if part in (b"", b"."):
                continue
            if part == b"..":
                if parts:
                    parts.pop()
                continue
            parts.append(part)
        return b"/" + b"/".join(parts), os.path.join(self.root, *parts) if parts else self.root

    def data_connection(self):
        if not self.port:
            return None
        data = socket.create_connection(self.port, timeout=30)
        data.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.port = None
        return data

    def listing(self, folder):
        if self.opts.listing:
            with open(self.opts.listing, "rb") as f:
                return f.read()
        lines = []
        for name in sorted(os.listdir(folder)):
            full = os.path.join(folder, name)
            st = os.stat(full)
            kind = b"d" if os.path.isdir(full) else b"-"
            lines.append(kind + b"rw-r--r--   1 web      staff    %8d Jan  5 12:30 " % st.st_size
                         + name + b"\r\n")
        return b"".join(lines)

    # ------------------------------------------------------------ commands

    def run(self):
        self.reply(b"220-Scripted test server.", b"220 Ready.")
        pending = b""
        while True:
            try:
                chunk = self.sock.recv(4096)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            while b"\r\n" in pending:
                line, pending = pending.split(b"\r\n", 1)
                if not self.command(line):
                    return

    def command(self, line):
        verb, _, arg = line.partition(b" ")
        verb = verb.upper()
        if verb == b"USER":
            self.user = arg
            self.reply(b"331 Password required.")
        elif verb == b"PASS":
            if self.user == os.fsencode(self.opts.user) and arg == os.fsencode(self.opts.password):
                self.logged_in = True
                self.reply(b"230-Welcome.", b"230-This reply spans three lines.", b"230 Logged in.")
            else:
                self.reply(b"530 Login incorrect.")
        elif verb == b"QUIT":
            self.reply(b"221 Bye.")
            return False
        elif verb == b"FEAT":
            features = [b"211-Features:", b" SIZE", b" MDTM"]
            if not self.opts.latin1:
                features.append(b" UTF8")
            self.reply(*features, b"211 End.")
        elif verb == b"OPTS":
            self.reply(b"200 OK." if not self.opts.latin1 else b"501 Not understood.")
        elif not self.logged_in:
            self.reply(b"530 Log in first.")
        elif verb == b"SYST":
            self.reply(b"215 UNIX Type: L8")
        elif verb == b"NOOP":
            self.reply(b"200 OK.")
        elif verb == b"TYPE":
            self.reply(b"200 Type set.")
        elif verb == b"PWD":
            self.reply(b'257 "' + self.cwd + b'" is the current folder.')
        elif verb == b"CWD":
            shown, full = self.local(arg)
            if os.path.isdir(full):
                self.cwd = shown
                self.reply(b"250 Folder changed.")
            else:
                self.reply(b"550 No such folder.")
        elif verb == b"PORT":
            n = [int(x) for x in arg.split(b",")]
            self.port = ("%d.%d.%d.%d" % tuple(n[:4]), n[4] * 256 + n[5])
            self.reply(b"200 PORT OK.")
        elif verb == b"LIST":
            _, full = self.local(self.cwd)
            data = self.listing(full)
            self.transfer(data, self.opts.listing_bytewise)
        elif verb == b"RETR":
            _, full = self.local(arg)
            if not os.path.isfile(full):
                self.port = None
                self.reply(b"550 No such file.")
                return True
            with open(full, "rb") as f:
                self.transfer(f.read(), False)
        elif verb == b"STOR":
            _, full = self.local(arg)
            self.reply(b"150 Opening data connection.")
            data = self.data_connection()
            received = []
            while True:
                chunk = data.recv(65536)
                if not chunk:
                    break
                received.append(chunk)
            data.close()
            with open(full, "wb") as f:
                f.write(b"".join(received))
            self.reply(b"226 Transfer complete.")
        elif verb == b"DELE":
            _, full = self.local(arg)
            if os.path.isfile(full):
                os.remove(full)
                self.reply(b"250 Deleted.")
            else:
                self.reply(b"550 No such file.")
        elif verb == b"RNFR":
            _, full = self.local(arg)
            if os.path.exists(full):
                self.rename_from = full
                self.reply(b"350 Ready for RNTO.")
            else:
                self.reply(b"550 No such file.")
        elif verb == b"RNTO":
            _, full = self.local(arg)
            if self.rename_from:
                os.rename(self.rename_from, full)
                self.rename_from = None
                self.reply(b"250 Renamed.")
            else:
                self.reply(b"503 RNFR first.")
        elif verb == b"MKD":
            _, full = self.local(arg)
            os.mkdir(full)
            self.reply(b'257 "' + arg + b'" created.')
        else:
            self.reply(b"502 Not implemented.")
        return True

    def transfer(self, payload, bytewise):
        self.reply(b"150 Opening data connection (%d bytes)." % len(payload))
        data = self.data_connection()
        if bytewise:
            self.write_pieces(data, payload, True, 0, DATA_PAUSE)
        else:
            data.sendall(payload)
        data.close()
        self.reply(b"226 Transfer complete.")


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--latin1", action="store_true")
    p.add_argument("--split", action="store_true")
    p.add_argument("--listing-bytewise", dest="listing_bytewise", action="store_true")
    p.add_argument("--listing")
    opts = p.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    print("PORT %d" % listener.getsockname()[1], flush=True)

    def watch_parent():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()

    number = 0
    while True:
        sock, _ = listener.accept()
        session = Session(sock, number, opts)
        number += 1

        def serve(s=session):
            try:
                s.run()
            except OSError:
                pass
            finally:
                s.sock.close()

        threading.Thread(target=serve, daemon=True).start()


if __name__ == "__main__":
    main()
