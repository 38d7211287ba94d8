# Every warning flag and floating-point rule of the project lives here.
add_compile_options(-Wall -Wextra)
# The numerics rely on each long double operation being rounded on its own,
# in the order written: no contraction, no reassociation.
add_compile_options(-ffp-contract=off -fno-fast-math)
