"""Test web server on 127.0.0.1: serves a folder, plus a few paths that
misbehave on purpose.

  /status/<code>/<reason>  answers with that status and reason text
  /agent                   answers with the User-Agent the request carried
  /stall                   sends the headers, then nothing more
  /slow                    sends part of the body, then stalls
  /late                    answers after a short wait

Usage: httpserver.py PORT ROOT. Prints "ready" when it listens.
"""
import functools
import http.server
import sys
import time
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        if path.startswith("/status/"):
            _, _, code, reason = path.split("/", 3)
            body = b"<p>failure page"
            self.send_response(int(code), urllib.parse.unquote(reason))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif path == "/agent":
            body = (self.headers.get("User-Agent") or "").encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        elif path == "/stall":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.flush()
            time.sleep(60)
        elif path == "/slow":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"<title>Slow</title>" + b"x" * 1000)
            self.wfile.flush()
            time.sleep(60)
        elif path == "/late":
            time.sleep(0.5)
            body = b"<title>Late</title>late page"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        else:
            super().do_GET()


def main():
    port, root = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.daemon_threads = True
    print("ready", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
