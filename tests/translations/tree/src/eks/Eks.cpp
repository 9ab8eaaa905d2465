// The sources of the checker's fixture: lupdate reads them, nothing compiles them.
std::string Tr(const char* kontekst, const char* dansk);

void Eks() {
    Tr("Eks", "Færdig %1");
    Tr("Eks", "Ufærdig");
    Tr("Eks", "Pladser %1 og %2");
    Tr("Eks", "&Gem");
    Tr("Eks", "Ny i kilden");
}
