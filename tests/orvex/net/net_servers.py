"""Local servers for the networking tests, all on 127.0.0.1 with ports chosen by the system.

Usage: net_servers.py CERT_DIR
Makes a throw-away CA and a server certificate for "localhost" in CERT_DIR, starts the servers and
prints one JSON line with their ports. Runs until its standard input closes.
"""
import asyncio
import base64
import hashlib
import json
import os
import shutil
import socket
import ssl
import subprocess
import sys
from urllib.parse import urlsplit, parse_qs

try:
    import websockets
except ImportError:
    print(json.dumps({"missing": "python3-websockets"}), flush=True)
    sys.exit(0)

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def make_certs(folder):
    def run(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)

    run("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Orvex Test CA")
    run("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost")
    with open(os.path.join(folder, "san.ext"), "w") as f:
        f.write("subjectAltName=DNS:localhost\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "san.ext")


def chunk_bytes(i, size):
    return bytes([97 + (i + k) % 26 for k in range(size)])


async def read_request(reader):
    head = await reader.readuntil(b"\r\n\r\n")
    return head


async def http_handler(reader, writer):
    try:
        head = await read_request(reader)
    except (asyncio.IncompleteReadError, ConnectionError):
        writer.close()
        return
    line = head.split(b"\r\n", 1)[0].decode()
    target = line.split(" ")[1]
    parts = urlsplit(target)
    q = {k: v[0] for k, v in parse_qs(parts.query).items()}
    path = parts.path
    try:
        await ROUTES.get(path, route_not_found)(writer, q, head)
        await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        if q.get("keep") == "1":
            try:
                await reader.read()  # hold the connection until the client goes
            except ConnectionError:
                pass
        try:
            writer.close()
        except Exception:
            pass


async def route_not_found(w, q, head):
    w.write(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")


CHUNKED_HEAD = (b"HTTP/1.1 200 OK\r\nServer: orvex-test\r\nTransfer-Encoding: gzip, Chunked\r\n"
                b"Set-Cookie: session=s3cr3t\r\nX-Flag\r\n\r\n")


async def route_chunked(w, q, head):
    """n chunks of size bytes; chunk i is chunk_bytes(i, size); ext=1 adds chunk extensions."""
    n, size = int(q.get("n", "3")), int(q.get("size", "26"))
    ext = q.get("ext") == "1"
    w.write(CHUNKED_HEAD)
    for i in range(n):
        w.write(b"%x%s\r\n" % (size, b";name=x" if ext else b"") + chunk_bytes(i, size) + b"\r\n")
        if i % 64 == 63:
            await w.drain()
    w.write(b"0\r\n\r\n")


async def route_bytewise(w, q, head):
    """The whole chunked response, one byte per write."""
    body = b"".join(b"%x\r\n" % 5 + chunk_bytes(i, 5) + b"\r\n" for i in range(3)) + b"0\r\n\r\n"
    for b in CHUNKED_HEAD + body:
        w.write(bytes([b]))
        await w.drain()
        await asyncio.sleep(0.0005)


async def route_split(w, q, head):
    """Headers cut in the middle of a line; the first body bytes come with the blank line."""
    w.write(b"HTTP/1.1 200 OK\r\nTransfer-Enc")
    await w.drain()
    await asyncio.sleep(0.03)
    w.write(b"oding: chunked\r\nX-Test: a")
    await w.drain()
    await asyncio.sleep(0.03)
    w.write(b"b\r\n\r\n4\r\nabcd\r\n3\r")
    await w.drain()
    await asyncio.sleep(0.03)
    w.write(b"\nxyz\r\n0\r\n\r\n")


async def route_sized(w, q, head):
    """A Content-Length body written in three pieces."""
    body = b"0123456789abcdefghij"
    w.write(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(body) + body[:7])
    await w.drain()
    await asyncio.sleep(0.03)
    w.write(body[7:15])
    await w.drain()
    await asyncio.sleep(0.03)
    w.write(body[15:])


async def route_noframing(w, q, head):
    w.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nhello")


async def route_echo(w, q, head):
    """Answers with the request it received as one chunk."""
    w.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n%x\r\n" % len(head) + head + b"\r\n")


async def route_ws_bad(w, q, head):
    """A 101 answer that gets one detail of the handshake wrong (q['bad'])."""
    key = ""
    for ln in head.decode().split("\r\n"):
        if ln.lower().startswith("sec-websocket-key:"):
            key = ln.split(":", 1)[1].strip()
    accept = base64.b64encode(hashlib.sha1((key + GUID).encode()).digest()).decode()
    bad = q.get("bad")
    status = "200 OK" if bad == "status" else "101 Switching Protocols"
    if bad == "accept":
        accept = base64.b64encode(hashlib.sha1(b"not the key").digest()).decode()
    lines = ["HTTP/1.1 " + status,
             "Upgrade: " + ("h2c" if bad == "upgrade" else "websocket"),
             "Connection: " + ("keep-alive" if bad == "connection" else "Upgrade"),
             "Sec-WebSocket-Accept: " + accept]
    if bad == "protocol":
        lines.append("Sec-WebSocket-Protocol: other")
    if bad == "extension":
        lines.append("Sec-WebSocket-Extensions: permessage-deflate; client_max_window_bits")
    w.write(("\r\n".join(lines) + "\r\n\r\n").encode())


async def route_close_after(w, q, head):
    """Raw bytes and then the end of the stream at once."""
    w.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n")


ROUTES = {
    "/chunked": route_chunked,
    "/stream": route_echo,
    "/bytewise": route_bytewise,
    "/split": route_split,
    "/sized": route_sized,
    "/noframing": route_noframing,
    "/ws-bad": route_ws_bad,
    "/close-after": route_close_after,
}


async def digest_handler(reader, writer):
    """Reads "N\\n" then N bytes, slowly at first so the client's sends complete partially, and
    answers with "N sha256hex\\n"."""
    try:
        n = int((await reader.readline()).strip())
        await asyncio.sleep(0.2)
        h = hashlib.sha256()
        got = 0
        while got < n:
            data = await reader.read(min(65536, n - got))
            if not data:
                break
            h.update(data)
            got += len(data)
        writer.write(b"%d %s\n" % (got, h.hexdigest().encode()))
        await writer.drain()
        await reader.read()
    except (ConnectionError, ValueError):
        pass
    writer.close()


async def push_close_handler(reader, writer):
    """Sends a few bytes and closes at once: data and close arrive together."""
    await reader.read(1)
    writer.write(b"last words")
    await writer.drain()
    writer.close()


async def ws_handler(websocket, path=None):
    try:
        await websocket.wait_closed()
    except Exception:
        pass


async def main():
    folder = sys.argv[1]
    if not shutil.which("openssl"):
        print(json.dumps({"missing": "the openssl command"}), flush=True)
        return
    make_certs(folder)
    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))

    http = await asyncio.start_server(http_handler, "127.0.0.1", 0, backlog=2048)
    https = await asyncio.start_server(http_handler, "127.0.0.1", 0, ssl=tls, backlog=64)
    # A small receive window makes the client's large sends complete in parts.
    narrow = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    narrow.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 16384)
    narrow.bind(("127.0.0.1", 0))
    digest = await asyncio.start_server(digest_handler, sock=narrow)
    push_close = await asyncio.start_server(push_close_handler, "127.0.0.1", 0)
    ws = await websockets.serve(ws_handler, "127.0.0.1", 0, subprotocols=["chat", "superchat"])
    wss = await websockets.serve(ws_handler, "127.0.0.1", 0, ssl=tls)

    def port(server):
        return server.sockets[0].getsockname()[1]

    print(json.dumps({"http": port(http), "https": port(https), "digest": port(digest),
                      "push_close": port(push_close), "ws": port(ws), "wss": port(wss),
                      "ca": os.path.join(folder, "ca.pem")}), flush=True)

    loop = asyncio.get_running_loop()
    stop = loop.create_future()
    loop.add_reader(sys.stdin.fileno(), lambda: stop.done() or (os.read(sys.stdin.fileno(), 1) or stop.set_result(None)))
    await stop


if __name__ == "__main__":
    asyncio.run(main())
