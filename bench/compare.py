"""Processor time per frame on one thread: the bundle, through dvhost, beside the ffmpeg command."""

import argparse
import os
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

FRAMES = 100
DECODED_FRAMES = 6 * FRAMES  # Decoding 100 takes about as long as starting ffmpeg does.
RUNS = 5
FFMPEG = "ffmpeg -nostdin -v fatal -y".split()
SAMPLES = sorted(Path(os.environ["DV_SAMPLES"]).glob("*.dv")) if "DV_SAMPLES" in os.environ else []
PIXELS = ["uyvy", "uyvy10", "uyvy2.14", "v210", "bgra", "bgra2.14", "bgra16"]


@dataclass
class Format:
    title: str
    name: str
    lines: int
    planar: str

    def height(self):
        return 480 if self.lines == 525 else 576

    def rate(self):
        return "30000/1001" if self.lines == 525 else "25"

    def raw(self, pixels):
        return ["-f", "rawvideo", "-pix_fmt", pixels, "-s", f"720x{self.height()}", "-r", self.rate()]


FORMATS = [
    Format("525 4:1:1", "dv25-411", 525, "yuv411p"),
    Format("625 4:2:0", "dv25-420", 625, "yuv420p"),
    Format("525 DV50", "dv50", 525, "yuv422p"),
]


def run(*command):
    """Runs a command and returns its processor time in seconds."""
    child = subprocess.Popen([str(word) for word in command], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    if status:
        sys.exit(f"failed: {' '.join(map(str, command))}")
    return usage.ru_utime + usage.ru_stime


def times_per_frame(frames, *jobs):
    """Milliseconds for each (command, file): the best of several runs in turn, less those on the first frame alone."""
    firsts = []
    for _, whole in jobs:
        firsts.append(whole.with_suffix(whole.suffix + ".first"))
        with whole.open("rb") as file:
            firsts[-1].write_bytes(file.read(whole.stat().st_size // frames))
    rounds = [[(run(*command(whole)), run(*command(first))) for (command, whole), first in zip(jobs, firsts)]
              for _ in range(RUNS)]
    return [1000 * (min(t[0] for t in times) - min(t[1] for t in times)) / (frames - 1) for times in zip(*rounds)]


def make_footage(video, form, path):
    """The given video; else the frames in DV_SAMPLES, or a fractal, panned from field to field and with grain."""
    size = f"720:{form.height()}"
    if video:
        source = ["-stream_loop", "-1", "-i", video, "-vf", f"scale={size}"]
    else:
        stills = [["-i", sample] for sample in SAMPLES] or [["-f", "lavfi", "-i", "mandelbrot"]]
        pan = (f"trim=end_frame=1,scale=900:{form.height() * 9 // 8},format=yuv444p,"
               f"loop={2 * FRAMES // len(stills) + 1}:1,setpts=N/50/TB,crop={size}:n*0.8:n*0.25")
        graph = "".join(f"[{i}:v]{pan}[s{i}];" for i in range(len(stills)))
        graph += "".join(f"[s{i}]" for i in range(len(stills)))
        graph += f"concat={len(stills)},tinterlace=interleave_top,noise=c0s=6:c1s=3:c2s=3:allf=t"
        source = [*sum(stills, []), "-filter_complex", graph]
    run(*FFMPEG, *source, "-an", "-fps_mode", "passthrough", "-frames:v", FRAMES, "-f", "rawvideo", "-pix_fmt",
        "uyvy422", path)


def psnr(dv, form, planar):
    """Of the luma and of all planes, as ffmpeg decodes them."""
    command = ["ffmpeg", "-nostdin", "-f", "dv", "-i", dv, *form.raw(form.planar), "-i", planar, "-lavfi", "psnr",
               "-f", "null", "-"]
    report = subprocess.run(command, capture_output=True, text=True, check=True).stderr
    return "{:.1f} / {:.1f}".format(*map(float, re.search(r"PSNR y:(\S+) .* average:(\S+)", report).groups()))


class Bench:
    def __init__(self, build, work, form):
        self.dvhost, self.work, self.form = build / "dvhost", work, form
        self.uyvy, self.dv = work / f"{form.name}.uyvy", work / f"{form.name}.dv"

    def encoder(self, *options, out=os.devnull):
        return lambda file: [self.dvhost, "encode", "--format", self.form.name, "--lines", self.form.lines, *options,
                             file, out]

    def decoder(self, *options, out=os.devnull):
        return lambda file: [self.dvhost, "decode", *options, file, out]

    def against_peer(self):
        planar, theirs = self.work / "planar", self.work / "peer.dv"
        peer = [*FFMPEG, "-threads", "1"]

        def peer_encoder(file, out=os.devnull):
            return [*peer, *self.form.raw(self.form.planar), "-i", file, "-threads", "1", "-c:v", "dvvideo", "-flags",
                    "+ildct", "-f", "rawvideo", out]

        def peer_decoder(file):
            return [*peer, "-f", "dv", "-i", file, "-an", "-f", "null", "-"]

        run(*FFMPEG, *self.form.raw("uyvy422"), "-i", self.uyvy, "-f", "rawvideo", "-pix_fmt", self.form.planar, planar)
        run(*peer_encoder(planar, theirs))
        quality = f"{psnr(self.dv, self.form, planar):>14}{psnr(theirs, self.form, planar):>14}"
        long = self.work / "long.dv"
        long.write_bytes(self.dv.read_bytes() * (DECODED_FRAMES // FRAMES))
        encoding = times_per_frame(FRAMES, (self.encoder(), self.uyvy), (peer_encoder, planar))
        decoding = times_per_frame(DECODED_FRAMES, (self.decoder(), long), (peer_decoder, long))
        for name, (ours, peers), note in (("encode", encoding, quality), ("decode", decoding, "")):
            bar = "#" * round(4 * peers / ours)
            print(f"{self.form.title:10}{name:7}{ours:7.2f}{peers:7.2f}{peers / ours:6.1f}x {bar:20}{note}".rstrip())

    def against_uyvy(self):
        def ratios(*jobs):
            first, *others = times_per_frame(FRAMES, *jobs)
            return "".join(f"{time / first:9.2f}" for time in others)

        plain = (self.decoder(), self.dv)
        rows = {"decode": [], "decode, 709": ["--matrix", "709"]}
        if self.form.name == "dv25-411":
            rows["decode, filter"] = ["--chroma-filter", "on"]
        for name, options in rows.items():
            usable = [pixels for pixels in PIXELS if not ("709" in options and "bgra" in pixels)]
            jobs = [(self.decoder("--pixels", pixels, *options), self.dv) for pixels in usable]
            print(f"{self.form.title:10}{name:15}{ratios(plain, *jobs)}")

        jobs = [(self.encoder("--pixels", pixels), self.work / pixels) for pixels in PIXELS]
        for pixels in PIXELS:
            run(*self.decoder("--pixels", pixels, out=self.work / pixels)(self.dv))
        print(f"{self.form.title:10}{'encode':15}{ratios(jobs[0], *jobs)}")
        jobs = [(self.decoder("--resolution", size), self.dv) for size in ("half", "quarter")]
        print(f"{self.form.title:10}{'half, quarter':15}{ratios(plain, *jobs)}")


def main():
    parser = argparse.ArgumentParser(prog="scripts/bench", description=__doc__)
    parser.add_argument("build", type=Path, help=argparse.SUPPRESS)
    parser.add_argument("video", nargs="?", help="a file that ffmpeg reads")
    parser.add_argument("--only", choices=["peer", "pixels", "stages"], help="print just one of the three tables")
    arguments = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    print(re.search(r"model name\s*: (.*)", Path("/proc/cpuinfo").read_text())[1])
    print("Footage:", arguments.video or ("the frames in DV_SAMPLES" if SAMPLES else "a fractal (DV_SAMPLES is not set)"))

    with tempfile.TemporaryDirectory() as work:
        benches = [Bench(arguments.build, Path(work), form) for form in FORMATS]
        for bench in benches:
            make_footage(arguments.video, bench.form, bench.uyvy)
            run(*bench.encoder(out=bench.dv)(bench.uyvy))

        if arguments.only in (None, "peer"):
            print(f"\n{'ms per frame':17}{'ours':>7}{'ffmpeg':>7}{'PSNR in dB, luma / all:':>32}{'ours':>10}{'ffmpeg':>14}")
            for bench in benches:
                bench.against_peer()
        if arguments.only in (None, "pixels"):
            print(f"\n{'time over that of uyvy':25}" + "".join(f"{pixels:>9}" for pixels in PIXELS))
            for bench in benches:
                bench.against_uyvy()
        if arguments.only in (None, "stages"):
            print()
            subprocess.run([arguments.build / "bench/stages", benches[0].uyvy], check=True)


if __name__ == "__main__":
    main()
