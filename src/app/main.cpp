// Quillo: a time clock with payroll for a small shop.

#include "app/startup.h"

int main(int argc, char** argv) {
    return quillo::programMain(argc, argv);
}
