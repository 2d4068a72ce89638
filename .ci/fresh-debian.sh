#!/usr/bin/env bash
# Runs the README's two commands on a fresh minimal Debian 12, as root:
#   1. debootstrap --variant=minbase bookworm, from the package source that
#      this machine's apt uses (read from apt at run time);
#   2. the files git tracks, as they are in the working tree, copied in;
#   3. scripts/play.sh offscreen: it must build the game, and the game must
#      still be running some seconds after its start;
#   4. scripts/test.sh: its status is this script's status.
# All of it runs in a private mount and PID namespace, the new system with a
# /dev of its own and a read-only /sys: no mount and no process outlives the
# run, even one stopped by TERM, INT or HUP. The new system is removed afterwards.
#
# .ci/fresh-debian.sh                      (what .ci/run does)
# .ci/fresh-debian.sh inside DIR MIRROR ROOT   (in the namespace; internal)
set -euo pipefail

suite=bookworm
game_seconds=10 # how long the game must keep running after its start
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
host_packages=(debootstrap debian-archive-keyring)
src=/root/vardel-images # the checkout, inside the new system
# apt settings that reaching the package source may need; only those set here
# are carried over.
acquire_keys=(Acquire::Check-Valid-Until Acquire::Check-Date
    Acquire::http::Proxy Acquire::https::Proxy)

die() {
    echo "ci: error: $*" >&2
    exit 1
}
took() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# --- on this machine ----------------------------------------------------------

install_host_packages() {
    local missing=() p
    for p in "${host_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "=== ci: installing on this machine: ${missing[*]} ==="
    export DEBIAN_FRONTEND=noninteractive
    if ! apt-get update -q || ! apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        die "could not install ${missing[*]}: no fresh system can be made"
    fi
}

# The enabled Debian entries of this machine's apt for the suite and its
# -updates/-security suites, one "SITE SUITE COMPONENT" a line.
debian_entries() {
    # shellcheck disable=SC2016 # apt's fields, not shell variables
    apt-get indextargets --no-release-info --format '$(SITE) $(RELEASE) $(COMPONENT)' \
        'Identifier: Packages' 'Target-Of: deb' |
        awk -v s="$suite" '$2 == s || index($2, s "-") == 1' | sort -u
}

# Refuses while anything is mounted at or below DIR, so that rm never goes
# through a bind mount into this machine's /dev, /sys or elsewhere.
remove_system() {
    local dir=$1 mounted
    mounted=$(findmnt -rn -o TARGET | awk -v d="$dir" '$0 == d || index($0, d "/") == 1')
    if [ -n "$mounted" ]; then
        printf 'ci: error: not removing %s, still mounted there:\n%s\n' "$dir" "$mounted" >&2
        return 1
    fi
    rm -rf --one-file-system -- "$dir"
}

# Whether a process still lives in the mount namespace whose inode is NS.
in_mount_ns() {
    local all
    all=$(stat -L -c %i /proc/[0-9]*/ns/mnt 2>/dev/null) || true
    grep -qx "$1" <<<"$all"
}

host() {
    local root mirror tool
    root=$(cd "$(dirname "$0")/.." && pwd)
    [ "$(id -u)" -eq 0 ] || die "making a fresh system needs root (debootstrap, mounts, chroot)"
    for tool in apt-get apt-config dpkg-query unshare chroot findmnt mount git tar; do
        command -v "$tool" >/dev/null || die "$tool not found: no fresh system can be made"
    done
    install_host_packages
    mirror=$(debian_entries | awk -v s="$suite" '$2 == s { print $1; exit }')
    [ -n "$mirror" ] || die "apt on this machine has no enabled source for '$suite'"

    dir=$(mktemp -d /var/tmp/vardel-ci.XXXXXX)
    trap finish EXIT
    trap 'stop TERM' TERM
    trap 'stop INT' INT
    trap 'stop HUP' HUP
    # The new system's /: mktemp's 0700 would shut out its users (apt's _apt).
    chmod 755 "$dir"
    # In the background, and waited for: bash runs no trap while a command runs
    # in the foreground.
    # --kill-child: when unshare ends, even by SIGKILL, so does the namespace's
    # first process, and its end kills every process of the PID namespace.
    unshare --mount --propagation private --pid --fork --kill-child \
        bash "$0" inside "$dir" "$mirror" "$root" &
    run=$!
    wait "$run"
}

# unshare lets TERM, INT and HUP go by: only SIGKILL ends it. Then the mount
# namespace lasts until its last process has gone; the tree is removed after.
stop() {
    local sig=$1 ns
    trap '' TERM INT HUP
    echo "=== ci: SIG$sig: ending the run ==="
    if [ -n "${run:-}" ]; then
        ns=$(stat -L -c %i "/proc/$run/ns/mnt" 2>/dev/null) || ns=
        kill -KILL "$run" 2>/dev/null || true
        wait "$run" 2>/dev/null || true
        # Still ours if unshare had not yet made its own.
        [ "$ns" != "$(stat -L -c %i /proc/$$/ns/mnt)" ] || ns=
        while [ -n "$ns" ] && in_mount_ns "$ns"; do
            sleep 0.2
        done
    fi
    exit $((128 + $(kill -l "$sig")))
}

# The namespace has gone when this runs, and its mounts with it: unshare ends
# after the namespace's first process, whose end takes every other with it;
# after a signal, stop has waited for them.
finish() {
    local rc=$?
    trap '' TERM INT HUP # the run has ended: let the removal end too
    remove_system "$dir" || rc=1
    echo "=== ci: whole run $(took $SECONDS), status $rc ==="
    exit $rc
}

# --- in the namespace -----------------------------------------------------------

# The files git tracks, as they are in the working tree (those deleted there
# are left out): no build trees, nothing untracked.
copy_checkout() {
    local from=$1 to=$2
    mkdir -p "$to"
    git -c safe.directory="$from" -C "$from" ls-files -z --cached |
        while IFS= read -r -d '' f; do
            [[ -e $from/$f || -L $from/$f ]] && printf '%s\0' "$f"
        done |
        tar -C "$from" --null --no-recursion -T - -cf - |
        tar -C "$to" --no-same-owner -xf -
}

# The same Debian sources as this machine's, reached the same way.
configure_apt() {
    local dir=$1
    rm -f "$dir/etc/apt/sources.list"
    debian_entries | awk -v key="$keyring" '
        { k = $1 " " $2; if (!(k in comps)) order[n++] = k; comps[k] = comps[k] " " $3 }
        END {
            for (i = 0; i < n; i++) {
                split(order[i], e, " ")
                printf "Types: deb\nURIs: %s\nSuites: %s\nComponents:%s\nSigned-By: %s\n\n",
                    e[1], e[2], comps[order[i]], key
            }
        }' >"$dir/etc/apt/sources.list.d/debian.sources"
    apt-config dump "${acquire_keys[@]}" >"$dir/etc/apt/apt.conf.d/50ci-source"
    cp --remove-destination /etc/resolv.conf "$dir/etc/resolv.conf"
}

# A /dev of its own, as containers have: the nodes programs expect, ptys and
# shared memory of its own, and no disk of this machine.
private_dev() {
    local dev=$1 n
    mount -t tmpfs -o mode=755 tmpfs "$dev"
    for n in null zero full random urandom tty; do
        : >"$dev/$n"
        mount --bind "/dev/$n" "$dev/$n"
    done
    mkdir "$dev/pts" "$dev/shm"
    # gid 5: Debian's tty group
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$dev/shm"
    ln -s pts/ptmx "$dev/ptmx"
    ln -s /proc/self/fd "$dev/fd"
    ln -s /proc/self/fd/0 "$dev/stdin"
    ln -s /proc/self/fd/1 "$dev/stdout"
    ln -s /proc/self/fd/2 "$dev/stderr"
}

# Runs bash code in the new system, as root, with a clean environment.
# CI=true, as in CI: compiler warnings are errors.
in_system() {
    local dir=$1 code=$2
    shift 2
    chroot "$dir" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 CI=true bash -c "$code" bash "$@" </dev/null
}

# In the new system: scripts/play.sh installs, builds, then becomes the game
# (exec). Passes when the game is still running GAME_SECONDS after that.
play_check() {
    local src=$1 seconds=$2 pid status=0
    cd "$src"
    QT_QPA_PLATFORM=offscreen scripts/play.sh &
    pid=$!
    while kill -0 "$pid" 2>/dev/null && [ "$(readlink "/proc/$pid/exe")" != "$src/build/vardel-images" ]; do
        sleep 1
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        echo "ci: error: scripts/play.sh ended with status $status without starting the game" >&2
        return 1
    fi
    echo "=== ci: the game has started; it must still run in $seconds s ==="
    sleep "$seconds"
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" || status=$?
        echo "ci: error: the game ended with status $status within $seconds s of its start" >&2
        return 1
    fi
    kill "$pid"
    wait "$pid" || true
    echo "=== ci: the game was still running after $seconds s ==="
}

inside() {
    local dir=$1 mirror=$2 root=$3 include=() t_boot t_play status=0
    [[ $mirror == https:* ]] && include=(--include=ca-certificates)
    echo "=== ci: debootstrap --variant=minbase $suite $dir $mirror ==="
    SECONDS=0
    debootstrap --variant=minbase --keyring="$keyring" "${include[@]}" "$suite" "$dir" "$mirror" ||
        die "debootstrap failed: no fresh system"
    t_boot=$SECONDS
    echo "=== ci: debootstrap took $(took $t_boot) ==="
    configure_apt "$dir"
    copy_checkout "$root" "$dir$src"

    # A proc of the new PID namespace, so that the system sees its own
    # processes only. A fresh sysfs, read-only: a bind of this machine's would
    # bring writable mounts below it (cgroup).
    private_dev "$dir/dev"
    mount -t proc proc "$dir/proc"
    mount -t sysfs -o ro sysfs "$dir/sys"
    mount -t tmpfs tmpfs "$dir/tmp"

    echo "=== ci: QT_QPA_PLATFORM=offscreen scripts/play.sh ==="
    SECONDS=0
    in_system "$dir" "$(declare -f play_check); play_check \"\$@\"" "$src" "$game_seconds" ||
        die "scripts/play.sh failed on a fresh $suite (after $(took $SECONDS))"
    t_play=$SECONDS
    echo "=== ci: play (install, build, $game_seconds s of game) took $(took $t_play) ==="

    echo "=== ci: scripts/test.sh ==="
    SECONDS=0
    # shellcheck disable=SC2016 # expanded in the new system
    in_system "$dir" 'cd "$1" && scripts/test.sh' "$src" || status=$?
    echo "=== ci: debootstrap $(took $t_boot), play $(took $t_play), test $(took $SECONDS) (status $status) ==="
    return $status
}

case ${1:-} in
'') host ;;
inside) inside "$2" "$3" "$4" ;;
*) die "usage: $0" ;;
esac
