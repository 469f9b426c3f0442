# cmake -DFILE=f -P write_digest.cmake: writes the MD5 digest of f to f.sum, the digest alone, so that
# the same file gives the same f.sum in every folder.
file(MD5 ${FILE} digest)
file(WRITE ${FILE}.sum "${digest}\n")
