#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A TCP relay on loopback that counts the bytes it passes both ways, for comparing what two
# clients move over the wire to the same server.
#
#   byte_counter.py TARGET_PORT TOTAL_FILE
# prints "port N" once it listens on 127.0.0.1:N (a port from the system) and writes the total
# of bytes passed so far, then those sent to the server and those received from it, to
# TOTAL_FILE whenever a connection ends. Stops on SIGTERM.
import asyncio
import sys

target_port, total_file = int(sys.argv[1]), sys.argv[2]
counts = {"up": 0, "down": 0}


async def pipe(reader, writer, way):
    try:
        while data := await reader.read(65536):
            counts[way] += len(data)
            writer.write(data)
            await writer.drain()
    except ConnectionError:
        pass
    finally:
        writer.close()


async def relay(client_reader, client_writer):
    server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
    await asyncio.gather(
        pipe(client_reader, server_writer, "up"), pipe(server_reader, client_writer, "down")
    )
    with open(total_file, "w") as out:
        out.write(f"{counts['up'] + counts['down']} {counts['up']} {counts['down']}\n")


async def main():
    server = await asyncio.start_server(relay, "127.0.0.1", 0)
    print(f"port {server.sockets[0].getsockname()[1]}", flush=True)
    async with server:
        await server.serve_forever()


asyncio.run(main())
