// (à écrire)
