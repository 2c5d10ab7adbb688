// Flushes the store in a loop until killed: flush N writes "N" = N and "TEXT" = a text
// made from N, then prints "flushed N" once Save has returned. Starts from the stored N.
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

#include <cstdio>
#include <string>

std::string TextOf(long long n) {
    return "flush " + std::to_string(n) + std::string(size_t(n % 4096), 'x');
}

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    wh::PreferenceStore store(argv[1]);
    for (long long n = store.GetInt("N") + 1;; ++n) {
        store.SetInt("N", n);
        store.SetString("TEXT", TextOf(n));
        store.SetInt("N_AGAIN", n);
        if (!store.Save()) return 1;
        std::printf("flushed %lld\n", n);
        std::fflush(stdout);
    }
}
