/*
 * Hands the whole run, and its exit code, to shell::Main.
 */
#include "app/application.h"

int main(int argc, char** argv) { return shell::Main(argc, argv); }
