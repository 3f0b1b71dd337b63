# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Orvane Config Builder developers
# shellcheck shell=bash
# A minimal Debian 12 (debootstrap --variant=minbase, from the mirror this machine's apt uses,
# with its package lists), made once a day and kept as a tarball in /var/cache/orvane-config/.
# Needs root. Sourced by the scripts that try packages on it.

# minimal_system DIR LOG: unpacks the minimal system into the new folder DIR, making it first
# when today's is not kept; what debootstrap and apt-get say goes to LOG.
minimal_system() {
    local chroot=$1 log=$2 cache=/var/cache/orvane-config arch mirror tarball
    arch=$(dpkg-architecture -qDEB_HOST_ARCH)
    tarball="$cache/minbase-bookworm-$arch-$(date -u +%Y%m%d).tar"
    mkdir "$chroot"
    if [ -f "$tarball" ]; then
        tar -C "$chroot" -xf "$tarball"
        return
    fi
    # shellcheck disable=SC2016 # apt-get's own field names, not the shell's
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' 'Release: bookworm' |
        head -n1)
    if [ -z "$mirror" ]; then
        echo "apt has no bookworm mirror to make the minimal system from" >&2
        return 1
    fi
    echo "== debootstrap --variant=minbase bookworm from $mirror"
    debootstrap --variant=minbase --arch="$arch" bookworm "$chroot" "$mirror" >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "debootstrap failed" >&2
        return 1
    }
    # The package lists, so that apt-get can say what it would pull in.
    chroot "$chroot" apt-get update >>"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        echo "apt-get update in the minimal system failed" >&2
        return 1
    }
    mkdir -p "$cache"
    rm -f "$cache"/minbase-bookworm-"$arch"-*.tar
    tar -C "$chroot" -cf "$tarball.new" .
    mv "$tarball.new" "$tarball"
}
