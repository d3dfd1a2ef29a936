#!/usr/bin/env python3
"""Serves a static folder (the browser build's site) with the headers the game
needs: cross-origin isolation (COOP/COEP, for the build with threads), the
WebAssembly type, and revalidation of every file (the service worker keeps
the offline copy). For local play and the browser tests, not for hosting.
With --test-paths, a request for /test/no-answer is held open and never
answered (the browser tests' web time-out).

    serve.py SITE [--port N] [--host ADDR] [--port-file FILE] [--no-isolation] [--test-paths]
"""
import argparse
import functools
import http.server
import os
import sys
import time
import urllib.parse

NO_ANSWER_PATH = "/test/no-answer"
NO_ANSWER_HOLD_S = 120  # longer than any client waits


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}
    isolate = True
    test_paths = False

    def do_GET(self):
        if self.test_paths and self.path.split("?")[0] == NO_ANSWER_PATH:
            time.sleep(NO_ANSWER_HOLD_S)  # the connection closes unanswered
            self.close_connection = True
            return
        super().do_GET()

    def trustworthy(self):
        """Browsers honour COOP only on a secure origin: https, or this
        machine's loopback. A phone asking by the network address gets no
        isolation (and no console error that the header was ignored)."""
        host = urllib.parse.urlsplit("//" + (self.headers.get("Host") or "")).hostname or ""
        return host in ("127.0.0.1", "localhost", "::1") or host.endswith(".localhost")

    def end_headers(self):
        if self.isolate and self.trustworthy():
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):  # errors only
        if len(args) > 1 and str(args[1])[:1] in "45":
            sys.stderr.write("serve: %s\n" % (fmt % args))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("site")
    p.add_argument("--port", type=int, default=8080, help="0: any free port")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port-file", help="write the port taken to this file")
    p.add_argument("--no-isolation", action="store_true",
                   help="leave out COOP/COEP (the page then runs the build without threads)")
    p.add_argument("--test-paths", action="store_true",
                   help="serve the browser tests' paths too (%s never answers)" % NO_ANSWER_PATH)
    a = p.parse_args()
    Handler.isolate = not a.no_isolation
    Handler.test_paths = a.test_paths
    handler = functools.partial(Handler, directory=os.path.abspath(a.site))
    httpd = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    port = httpd.server_address[1]
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write(str(port))
        os.replace(a.port_file + ".tmp", a.port_file)
    print("serving %s on http://%s:%d/" % (a.site, a.host, port), flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
