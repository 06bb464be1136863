#!/usr/bin/env python3
"""The download tests' web server: serves a folder on 127.0.0.1 over HTTP,
or HTTPS with the given certificate, and a few made-up failures.

Prints the port it listens on as its first line of output.

  /status/<code>[/<n>]  replies with that status and an HTML body (n more bytes)
  /redirect/<path>      302 to /<path>
  /drop/<n>             promises 2n bytes, sends n, closes the connection
  /stall/<n>            promises much more, sends n bytes, then waits
  /slow/<n>/<ms>        sends n bytes in 64 KiB pieces with a pause of ms
  /throttle/<ms>/<path> the file under the folder, in 64 KiB pieces with a
                        pause of ms after each
  anything else         the file under the folder, or 404
"""
import argparse
import http.server
import os
import ssl
import sys
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def send_body(self, code, body, ctype="application/octet-stream", length=None):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        # Names are escaped in the request; a file is looked up by its name.
        parts = urllib.parse.unquote(self.path.split("?")[0]).strip("/").split("/")
        try:
            if parts[0] == "status":
                code = int(parts[1])
                body = b"<html><head><title>%d</title></head></html>" % code
                if len(parts) > 2:  # a long error page
                    body += b" " * int(parts[2])
                self.send_body(code, body, "text/html")
            elif parts[0] == "redirect":
                self.send_response(302)
                self.send_header("Location", "/" + "/".join(parts[1:]))
                self.send_header("Content-Length", "0")
                self.end_headers()
            elif parts[0] == "drop":
                n = int(parts[1])
                self.send_body(200, b"d" * n, length=2 * n)
                self.close_connection = True
            elif parts[0] == "stall":
                n = int(parts[1])
                self.send_body(200, b"s" * n, length=100 * n + 1000000)
                time.sleep(60)
                self.close_connection = True
            elif parts[0] == "slow":
                n, ms = int(parts[1]), int(parts[2])
                self.send_response(200)
                self.send_header("Content-Length", str(n))
                self.end_headers()
                sent = 0
                while sent < n:
                    piece = min(65536, n - sent)
                    self.wfile.write(b"w" * piece)
                    self.wfile.flush()
                    sent += piece
                    time.sleep(ms / 1000.0)
            elif parts[0] == "throttle":
                ms = int(parts[1])
                path = os.path.join(self.root, *[p for p in parts[2:] if p not in ("", ".", "..")])
                if not os.path.isfile(path):
                    self.send_body(404, b"<html><title>404 Not Found</title></html>", "text/html")
                    return
                with open(path, "rb") as f:
                    data = f.read()
                self.send_response(200)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                for at in range(0, len(data), 65536):
                    self.wfile.write(data[at:at + 65536])
                    self.wfile.flush()
                    time.sleep(ms / 1000.0)
            else:
                path = os.path.join(self.root, *[p for p in parts if p not in ("", ".", "..")])
                if not os.path.isfile(path):
                    self.send_body(404, b"<html><title>404 Not Found</title></html>", "text/html")
                    return
                with open(path, "rb") as f:
                    self.send_body(200, f.read())
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that hang up or refuse the certificate are what some
        # tests are about; nothing to report.
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--max-tls", choices=["1.2", "1.3"])
    a = ap.parse_args()
    Handler.root = a.root
    server = Server(("127.0.0.1", 0), Handler)
    if a.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.cert, a.key)
        if a.max_tls == "1.2":
            ctx.maximum_version = ssl.TLSVersion.TLSv1_2
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
