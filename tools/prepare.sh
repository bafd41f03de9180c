# Shared by ./run and ./test: installs what is missing, configures and builds.

install_packages() {
    local packages missing
    mapfile -t packages < <(grep -vE '^(#|$)' packages.txt)
    if ! grep -qsx 'VERSION_CODENAME=bookworm' /etc/os-release; then
        command -v clang++-19 >/dev/null && command -v cmake >/dev/null && command -v ninja >/dev/null && return
        echo "This is not Debian 12. Install your system's counterparts of these packages, then try again:" >&2
        echo "${packages[*]}" >&2
        exit 1
    fi
    mapfile -t missing < <(comm -23 <(printf '%s\n' "${packages[@]}" | sort -u) \
        <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u))
    ((${#missing[@]})) || return 0

    echo "Installing: ${missing[*]}"
    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]; leaves the preset's folder in $build_folder.
build() {
    local preset=$1
    shift
    build_folder=build
    [[ $preset == default ]] || build_folder=build-$preset
    [[ -f $build_folder/build.ninja ]] || cmake --preset "$preset"
    [[ -e compile_commands.json ]] || ln -sf "$build_folder/compile_commands.json" .
    ninja -C "$build_folder" "$@"
}
