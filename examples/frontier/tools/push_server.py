#!/usr/bin/env python3
"""frontier's message stream: a small HTTP push server on 127.0.0.1 (standard library only).

Usage: push_server.py [--port PORT] [--interval SECONDS]
With port 0 (the default) the system picks one. The first line printed is
    push server on http://127.0.0.1:PORT/
and the server runs until it is stopped (Ctrl-C or a TERM signal).

GET /news answers with a chunked response that keeps the connection open and sends one chunk
per news line, --interval seconds apart (0.2 by default); each connection hears the lines in
order from the first. The query may change that:
    count=N        send only the first N lines (all of them by default)
    close=1        close the connection after the last line (the end of the stream)
    framing=length one message framed by Content-Length: the lines joined by a line feed
    interval=S     seconds between lines for this connection
Any other path gets 404.
"""
import argparse
import signal
import socket
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

NEWS = [
    "Caravan from the east reached the market",
    "Granary stores are full for the winter",
    "Scouts report wolves near the northern gate",
    "The smiths finished twelve new swords",
    "Festival of lanterns tonight in the square",
]


class PushHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    interval = 0.2

    def log_message(self, fmt, *args):  # keep the runner's log readable
        pass

    def do_GET(self):
        parts = urlsplit(self.path)
        if parts.path != "/news":
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        query = {k: v[0] for k, v in parse_qs(parts.query).items()}
        try:
            count = min(int(query.get("count", len(NEWS))), len(NEWS))
            interval = float(query.get("interval", self.interval))
        except ValueError:
            self.send_response(400)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        lines = NEWS[:max(count, 0)]
        try:
            if query.get("framing") == "length":
                body = "\n".join(lines).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/plain; charset=utf-8")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                self.wfile.flush()
            else:
                self.send_response(200)
                self.send_header("Content-Type", "text/plain; charset=utf-8")
                self.send_header("Transfer-Encoding", "chunked")
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                for line in lines:
                    time.sleep(interval)
                    data = line.encode()
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
                    self.wfile.flush()
            if query.get("close") == "1":
                if query.get("framing") != "length":
                    self.wfile.write(b"0\r\n\r\n")  # the last chunk
                    self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_WR)
                return
            # The stream stays open until the client goes.
            while self.connection.recv(1024):
                pass
        except (ConnectionError, OSError):
            pass
        self.close_connection = True


def main():
    parser = argparse.ArgumentParser(description="frontier's HTTP push server")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--interval", type=float, default=0.2)
    options = parser.parse_args()
    PushHandler.interval = options.interval
    server = ThreadingHTTPServer(("127.0.0.1", options.port), PushHandler)
    server.daemon_threads = True
    print("push server on http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        server.serve_forever()
    except (KeyboardInterrupt, SystemExit):
        pass
    server.server_close()


if __name__ == "__main__":
    main()
