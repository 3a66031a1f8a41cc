// Run by the build when it bakes in an authority: a PEM text without a certificate that
// OpenSSL reads fails the build, so that the program needs no check of its own at
// start-up (reading PEM initialises OpenSSL, some megabytes before the first frame).
#include <tls/trusted_authority.h>

#include <cstdio>

int main()
{
    if (!norvik::tls::hasBakedAuthority() || norvik::tls::bakedAuthorityReadable())
        return 0;
    std::fprintf(stderr, "NORVIK_TRUSTED_CA: the file holds no certificate that can be read\n");
    return 1;
}
