#!/usr/bin/env bash
# The Debian package for real: tools/package.sh builds it, a clean root made
# with debootstrap (from the archives this machine installs from) installs
# it with apt-get, and an ordinary user there starts /usr/bin/brisklet on a
# virtual screen with openbox. The first-run window must appear and its
# answers land in that user's ~/.local/share/brisklet/brisklet.cfg, and
# nowhere else; a user whose home cannot be written gets one message and
# the launcher writes nothing. Screenshots go to build-package/screenshots/.
#   tools/install_smoke.sh   (as root: it makes and enters the clean root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh install-test
build="$root/build-package"
bash tools/package.sh "$build"
echo "install-smoke: ${SECONDS}s: package built"
deb=$(ls "$build"/brisklet_*.deb)
shots="$build/screenshots"
rm -rf "$shots"
mkdir -p "$shots"

work=$(mktemp -d)
clean="$work/root"
mounts=()
pids=()
failed=0
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true; done
  # Never remove a tree that still has something of this machine mounted in it.
  if findmnt -rn -o TARGET | grep -q "^$clean"; then
    echo "install-smoke: $clean still has mounts; left in place" >&2
  elif [ "$failed" = 0 ]; then
    rm -rf "$work"
  else
    echo "install-smoke: the clean root and the launcher's log are kept in $work" >&2
  fi
}
trap cleanup EXIT
fail() {
  failed=1
  echo "install-smoke: FAILED: $*" >&2
  shoot failed
  exit 1
}
shoot() { import -window root "$shots/$1.png" 2>/dev/null || true; }
source tools/player.sh

# --- A clean root, from the archives and release this machine uses --------------
. /etc/os-release
archives=$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Identifier: Packages' |
  awk -v c="$VERSION_CODENAME" '$2 == c || index($2, c "-") == 1' | sort -u)
main_archive=$(awk -v c="$VERSION_CODENAME" '$2 == c {print $1; exit}' <<<"$archives")
[ -n "$main_archive" ] || fail "no archive for $VERSION_CODENAME in this machine's apt sources"
echo "install-smoke: ${SECONDS}s: debootstrap $VERSION_CODENAME"
debootstrap --variant=minbase "$VERSION_CODENAME" "$clean" "$main_archive" >"$work/debootstrap.log" 2>&1 ||
  fail "debootstrap (its log: $work/debootstrap.log)"
# The release's updates too, as here: the package asks for the libraries' versions of this machine.
awk '{print "deb " $1 " " $2 " main"}' <<<"$archives" >"$clean/etc/apt/sources.list"
mount_in() {  # mount_in TARGET MOUNT_ARGUMENTS...
  mount "${@:2}" "$clean$1"
  mounts+=("$clean$1")
}
mount_in /proc -t proc proc
mkdir -p "$clean/dev/shm"
mount_in /dev/shm -t tmpfs shm
mkdir -p "$clean/tmp/.X11-unix"
mount_in /tmp/.X11-unix --bind /tmp/.X11-unix

echo "install-smoke: ${SECONDS}s: apt-get install ./$(basename "$deb")"
cp "$deb" "$clean/root/"
# With a Java, as the package recommends; the headless one is enough for a first start.
chroot "$clean" env DEBIAN_FRONTEND=noninteractive sh -c \
  "apt-get update -q && cd /root && apt-get install -y -q --no-install-recommends ./$(basename "$deb") default-jre-headless" \
  >"$work/install.log" 2>&1 || fail "apt-get install (its log: $work/install.log)"
missing=$(chroot "$clean" ldd /usr/bin/brisklet /usr/lib/brisklet/libbrisklet_webview.so | grep "not found" || true)
[ -z "$missing" ] || fail "the package's dependencies leave libraries out: $missing"
# Read once: grep -q leaving a pipe early would end ldconfig with SIGPIPE,
# which pipefail takes for a missing library.
known=$(chroot "$clean" ldconfig -p)
for soname in $(bash tools/opened_libraries.sh); do
  grep -q "[[:space:]]$soname " <<<"$known" || fail "$soname, which the launcher opens, is not installed"
done
chroot "$clean" useradd --create-home player

# --- The player's first start ----------------------------------------------------
start_desktop
pids+=("$xvfb" "$window_manager")
data="$clean/home/player/.local/share/brisklet"
chroot --userspec=player:player "$clean" env -i HOME=/home/player USER=player PATH=/usr/bin:/bin \
  DISPLAY="$DISPLAY" LANG=C.UTF-8 /usr/bin/brisklet >"$work/launcher.log" 2>&1 &
pids+=($!)
first_run_settings Packaged "$data/brisklet.cfg"
wait_for has_window "Brisklet" || fail "no main window after the first-run window"
sleep 2  # the opening animation
shoot main-window

kill "${pids[-1]}"
no_window() { ! has_window "$1"; }
wait_for no_window "Brisklet" || fail "the first player's launcher did not close"

# A player whose home cannot be written is told so once, and nothing is written.
chroot "$clean" useradd --create-home guest
chmod 555 "$clean/home/guest"
before=$(ls -A "$clean/home/guest")
chroot --userspec=guest:guest "$clean" env -i HOME=/home/guest USER=guest PATH=/usr/bin:/bin \
  DISPLAY="$DISPLAY" LANG=C.UTF-8 /usr/bin/brisklet >"$work/refused.log" 2>&1 &
refused=$!
pids+=("$refused")
wait_for has_window "Brisklet" || fail "no message for a home that cannot be written"
shoot unwritable-home
press_in "Brisklet" Return
wait_for bash -c "! kill -0 $refused" || fail "the launcher did not exit after its message"
[ "$(ls -A "$clean/home/guest")" = "$before" ] || fail "the launcher wrote into a home it was told to leave alone"

[ "$(stat -c '%u %a' "$data")" = "$(chroot "$clean" id -u player) 700" ] || fail "the data folder is not the player's alone"
others=$(find "$clean" -xdev \( -name brisklet.cfg -o -name .minecraft \) -not -path "$data/*")
[ -z "$others" ] || fail "the launcher wrote outside its data folder: $others"
echo "install-smoke: ${SECONDS}s: passed; screenshots in $shots"
